#include "SoftBmpDecoder.h"

#include "platform/BmpFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <memory>

namespace soft {

std::optional<SoftSurface> SoftBmpDecoder::Decode(const std::vector<uint8_t>& file) {
    // The decoder only ever sees a file rebuilt from checked headers, so no field of the original can lead
    // it astray, whatever the file holds.
    BmpFile::Layout layout;
    if (!BmpFile::ReadLayout(file, layout))
        return std::nullopt;
    const std::vector<uint8_t> canonical = BmpFile::Canonical(file);

    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load_from_memory(canonical.data(), static_cast<int>(canonical.size()), &width, &height,
                              &channels, 3),
        stbi_image_free);
    if (!rgb || width != layout.width || height != layout.height)
        return std::nullopt;

    SoftSurface surface(width, height, layout.monochrome);
    const stbi_uc* pixel = rgb.get();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, pixel += 3) {
            const COLORREF color = RGB(pixel[0], pixel[1], pixel[2]);
            // A monochrome file's palette is exactly black and white, so its pixels need no matching.
            surface.Set(x, y, surface.Stored(color));
        }
    }
    return surface;
}

} // namespace soft
