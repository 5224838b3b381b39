#include "SoftBmpDecoder.h"

#include "platform/BmpFile.h"

namespace soft {

std::optional<SoftSurface> SoftBmpDecoder::Decode(const std::vector<uint8_t>& file) {
    BmpFile::Image image;
    if (!BmpFile::Decode(file, image))
        return std::nullopt;
    SoftSurface surface(image.width, image.height, image.monochrome);
    const uint32_t* pixel = image.pixels.data();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            surface.Set(x, y, *pixel++); // a monochrome file's pixels are exactly black or white
    return surface;
}

} // namespace soft
