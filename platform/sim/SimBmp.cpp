#include "SimBmp.h"

namespace sim {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

uint32_t ReadU16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) { return ReadU16(b, at) | ReadU16(b, at + 2) << 16; }

void WriteU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void WriteU32(std::vector<uint8_t>& b, uint32_t v) {
    WriteU16(b, v & 0xFFFF);
    WriteU16(b, v >> 16);
}

// One colour channel of a bit-field pixel, scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    uint64_t top = mask >> shift;
    uint64_t v = (value & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + top / 2) / top);
}

bool IsKnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

} // namespace

bool DecodeBmp(const std::vector<uint8_t>& bytes, SimSurface& out) {
    const size_t size = bytes.size();
    if (size < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const uint64_t pixelOffset = ReadU32(bytes, 10);
    const uint32_t headerSize = ReadU32(bytes, kFileHeaderSize);
    if (!IsKnownHeaderSize(headerSize) || kFileHeaderSize + headerSize > size) {
        return false;
    }

    const size_t h = kFileHeaderSize;
    long long width = 0;
    long long height = 0;
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    size_t paletteEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        width = ReadU16(bytes, h + 4);
        height = ReadU16(bytes, h + 6);
        planes = ReadU16(bytes, h + 8);
        bitCount = ReadU16(bytes, h + 10);
        paletteEntrySize = 3;
    } else {
        width = static_cast<int32_t>(ReadU32(bytes, h + 4));
        height = static_cast<int32_t>(ReadU32(bytes, h + 8));
        planes = ReadU16(bytes, h + 12);
        bitCount = ReadU16(bytes, h + 14);
        compression = ReadU32(bytes, h + 16);
        colorsUsed = ReadU32(bytes, h + 32);
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (planes != 1 || width <= 0 || height <= 0 || width * height > kMaxSurfacePixels) {
        return false;
    }

    size_t tableAt = h + headerSize;
    uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    if (compression == kBiBitfields) {
        if (bitCount != 16 && bitCount != 32) {
            return false;
        }
        // An info header is followed by the three masks; the later headers hold them at the same place.
        if (headerSize == kInfoHeaderSize) {
            if (tableAt + 12 > size) {
                return false;
            }
            tableAt += 12;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = ReadU32(bytes, h + kInfoHeaderSize + 4 * i);
            if (masks[i] == 0) {
                return false;
            }
        }
    } else if (compression != kBiRgb) {
        return false;
    } else if (bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    std::vector<COLORREF> palette;
    if (bitCount == 1 || bitCount == 4 || bitCount == 8) {
        const uint32_t most = 1u << bitCount;
        const uint32_t count = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        if (tableAt + count * paletteEntrySize > size) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = &bytes[tableAt + i * paletteEntrySize];
            palette.push_back(RGB(e[2], e[1], e[0]));
        }
    } else if (bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return false;
    }

    const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    if (pixelOffset + stride * static_cast<uint64_t>(height) > size) {
        return false;
    }

    const bool mono = bitCount == 1 && palette.size() == 2 && palette[0] == kBlack && palette[1] == kWhite;
    SimSurface surface(static_cast<int>(width), static_cast<int>(height), mono, kBlack);
    for (long long row = 0; row < height; ++row) {
        const size_t lineAt = static_cast<size_t>(pixelOffset + row * stride);
        const uint8_t* line = &bytes[lineAt];
        const int y = static_cast<int>(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            COLORREF color = kBlack;
            if (bitCount <= 8) {
                const uint32_t bit = static_cast<uint32_t>(x) * bitCount;
                const uint32_t index = (line[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                color = index < palette.size() ? palette[index] : kBlack;
            } else if (bitCount == 24) {
                color = RGB(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
            } else {
                const uint32_t v = bitCount == 16 ? ReadU16(bytes, lineAt + 2 * x) : ReadU32(bytes, lineAt + 4 * x);
                color = RGB(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]));
            }
            surface.Set(x, y, color);
        }
    }
    out = std::move(surface);
    return true;
}

std::vector<uint8_t> EncodeBmp24(const SimSurface& surface, int width, int height) {
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize) + kInfoHeaderSize;
    std::vector<uint8_t> b;
    b.reserve(offset + imageSize);
    b.push_back('B');
    b.push_back('M');
    WriteU32(b, offset + imageSize);
    WriteU32(b, 0);
    WriteU32(b, offset);
    WriteU32(b, kInfoHeaderSize);
    WriteU32(b, static_cast<uint32_t>(width));
    WriteU32(b, static_cast<uint32_t>(height));
    WriteU16(b, 1);  // planes
    WriteU16(b, 24); // bits per pixel
    WriteU32(b, kBiRgb);
    WriteU32(b, imageSize);
    WriteU32(b, 0); // pixels per metre, x and y: unknown
    WriteU32(b, 0);
    WriteU32(b, 0); // colours used, important
    WriteU32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = surface.At(x, y);
            b.push_back(GetBValue(c));
            b.push_back(GetGValue(c));
            b.push_back(GetRValue(c));
        }
        b.resize(b.size() + (stride - static_cast<uint32_t>(width) * 3), 0);
    }
    return b;
}

} // namespace sim
