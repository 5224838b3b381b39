#include "SimBmp.h"

#include "platform/BmpFile.h"

namespace sim {
namespace {

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const uint64_t top = mask >> shift;
    const uint64_t v = (value & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + top / 2) / top);
}

} // namespace

bool DecodeBmp(const std::vector<uint8_t>& bytes, SimSurface& out) {
    BmpFile::Layout layout;
    if (!BmpFile::ReadLayout(bytes, layout)) {
        return false;
    }
    std::vector<COLORREF> palette;
    for (int i = 0; i < layout.paletteEntries; ++i) {
        const uint8_t* entry = &bytes[layout.paletteOffset + 4 * static_cast<size_t>(i)];
        palette.push_back(RGB(entry[2], entry[1], entry[0]));
    }

    const int bits = layout.bitsPerPixel;
    SimSurface surface(layout.width, layout.height, layout.monochrome, kBlack);
    for (int row = 0; row < layout.height; ++row) {
        const size_t lineAt = layout.pixelOffset + static_cast<size_t>(row) * layout.stride;
        const uint8_t* line = &bytes[lineAt];
        const int y = layout.topDown ? row : layout.height - 1 - row;
        for (int x = 0; x < layout.width; ++x) {
            COLORREF color = kBlack;
            if (bits <= 8) {
                const uint32_t bit = static_cast<uint32_t>(x) * bits;
                const uint32_t index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                color =
                    index < palette.size() ? palette[index] : kBlack; // as the layout says: past them, black
            } else if (bits == 24 || !layout.bitfields) {
                color = RGB(line[bits / 8 * x + 2], line[bits / 8 * x + 1], line[bits / 8 * x]);
            } else {
                const uint32_t v = ReadU32(bytes, lineAt + 4 * static_cast<size_t>(x));
                color = RGB(Channel(v, layout.masks[0]), Channel(v, layout.masks[1]),
                            Channel(v, layout.masks[2]));
            }
            surface.Set(x, y, color);
        }
    }
    out = std::move(surface);
    return true;
}

} // namespace sim
