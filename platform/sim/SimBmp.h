// Reading and writing Windows BMP files for the simulated system.
//
// The reader is strict on purpose: a file whose headers or pixel rows do not fit in its bytes is refused,
// as the saver must see a damaged sprite file as a failed load rather than as a picture of zeros.
#pragma once

#include "SimSurface.h"

#include <cstdint>
#include <vector>

namespace sim {

// Decodes an uncompressed (or bit-field) BMP of 1, 4, 8, 16, 24 or 32 bits per pixel, with a core, info,
// V4 or V5 header, bottom-up or top-down. A one-bit file whose palette is black then white becomes a
// monochrome surface, as LoadImage makes a monochrome bitmap of it; every other file becomes a colour
// surface. Run-length compressed files are refused. False when the bytes are not such a file.
bool DecodeBmp(const std::vector<uint8_t>& bytes, SimSurface& out);

// The top-left width x height pixels of a surface as a 24-bit bottom-up BMP file. The caller makes sure
// the rectangle lies within the surface.
std::vector<uint8_t> EncodeBmp24(const SimSurface& surface, int width, int height);

} // namespace sim
