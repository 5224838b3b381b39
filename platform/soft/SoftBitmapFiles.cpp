/*
 * Moves pictures between BMP files and surfaces: Load reads and decodes in one go, while saving
 * takes Picture to cut a colour copy out of a surface and then Encode to turn it into bytes.
 */
#include "platform/soft/SoftBitmapFiles.h"

#include "platform/BmpFile.h"
#include "platform/soft/SoftBmpDecoder.h"
#include "platform/soft/SoftFiles.h"

#include <new>

namespace soft {

std::optional<SoftSurface> SoftBitmapFiles::Load(const std::string& nativePath) {
    std::vector<uint8_t> bytes;
    if (!SoftFiles::Read(nativePath, bytes))
        return std::nullopt;
    return SoftBmpDecoder::Decode(bytes);
}

std::optional<SoftSurface> SoftBitmapFiles::Picture(const SoftSurface* surface, int width, int height) {
    // The product is taken in 64 bits, as two large sides could overflow an int before the
    // comparison.
    if (!surface || width <= 0 || height <= 0 || int64_t{width} * int64_t{height} > BmpFile::kMaxPixels)
        return std::nullopt;
    try {
        SoftSurface picture(width, height, false);
        // Stops at the smaller size: a 4 x 4 picture of a 3 x 2 surface copies 6 pixels.
        for (int y = 0; y < height && y < surface->Height(); ++y)
            for (int x = 0; x < width && x < surface->Width(); ++x)
                picture.Set(x, y, surface->At(x, y));
        return picture;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> SoftBitmapFiles::Encode(const SoftSurface& picture) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            pixels.push_back(picture.At(x, y));
    return BmpFile::EncodeBmp24(picture.Width(), picture.Height(), pixels);
}

} // namespace soft
