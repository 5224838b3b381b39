// The pixels of a BMP file for the simulated system.
//
// Which files are bitmaps at all, and where their bytes lie, is BmpFile's to say for both sides; this only
// turns the rows it names into a surface, as LoadImage turns them into a device bitmap.
#pragma once

#include "SimSurface.h"

#include <cstdint>
#include <vector>

namespace sim {

// A file that BmpFile::ReadLayout accepts becomes a surface: monochrome for a one-bit file whose palette is
// black then white, colour for every other. False when the bytes are not such a file.
bool DecodeBmp(const std::vector<uint8_t>& bytes, SimSurface& out);

} // namespace sim
