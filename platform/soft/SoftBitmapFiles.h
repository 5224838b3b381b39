// Bitmap files as the software sides load and save them: the surface LoadImage would make of a BMP file,
// and the picture of a surface that a save writes.
#pragma once

#include "SoftSurface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soft {

class SoftBitmapFiles {
public:
    // The picture in the BMP file at the native path; nothing when there is no such file or it is not
    // one SoftBmpDecoder reads.
    static std::optional<SoftSurface> Load(const std::string& nativePath);
    // The top-left width x height pixels of the surface as a colour picture of its own; as with a copy into
    // a fresh bitmap, what lies beyond the surface comes out black. Nothing without a surface, for an
    // empty size, for more pixels than a bitmap file may hold, or where memory runs out.
    static std::optional<SoftSurface> Picture(const SoftSurface* surface, int width, int height);
    // A picture as the bytes of a 24-bit BMP file.
    static std::vector<uint8_t> Encode(const SoftSurface& picture);
};

} // namespace soft
