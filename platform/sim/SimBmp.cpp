// Decoding of BMP files for the simulated side. Our own header check goes first: it refuses truncated and
// malformed files, which the decoder would happily read past their end. The checked file, rewritten in its
// plainest form (full palette, bottom-up rows), is then decoded by stb_image.
#include "SimBmp.h"

#include "platform/BmpFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>

#include <memory>

namespace sim {

bool DecodeBmp(const std::vector<uint8_t>& bytes, SimSurface& out) {
    const std::vector<uint8_t> plain = BmpFile::Canonical(bytes);
    BmpFile::Layout layout;
    if (plain.empty() || !BmpFile::ReadLayout(plain, layout)) {
        return false;
    }
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(plain.data(), static_cast<int>(plain.size()), &width, &height, &channels, 3),
        stbi_image_free);
    if (!pixels || width != layout.width || height != layout.height) {
        return false;
    }
    SimSurface surface(width, height, layout.monochrome, kBlack);
    const stbi_uc* p = pixels.get();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            surface.Set(x, y, RGB(p[0], p[1], p[2]));
        }
    }
    out = std::move(surface);
    return true;
}

} // namespace sim
