#include "platform/BmpFile.h"

#include "platform/BmpRle.h"

#include <limits>

namespace {

const uint32_t kFileHeaderSize = 14;
const uint32_t kCoreHeaderSize = 12;
const uint32_t kInfoHeaderSize = 40;

const uint32_t kBiRgb = 0;
const uint32_t kBiRle8 = 1;
const uint32_t kBiRle4 = 2;
const uint32_t kBiBitfields = 3;

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// Callers check that the bytes exist.
uint32_t Get16(const uint8_t* at) {
    return at[0] | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t Get32(const uint8_t* at) {
    return Get16(at) | Get16(at + 2) << 16;
}

uint32_t RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
    return red | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

// The fields that both kinds of header hold, in the info header's types.
struct Header {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t storedHeight = 0; // negative: top-down
    uint32_t planes = 0;
    uint32_t bits = 0;
    uint32_t compression = kBiRgb;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;
};

bool KnownInfoHeaderSize(uint32_t size) {
    // BITMAPINFOHEADER, the two Adobe extensions, BITMAPV4HEADER, BITMAPV5HEADER: all begin alike.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool ReadHeader(const std::vector<uint8_t>& file, Header& header) {
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint8_t* info = file.data() + kFileHeaderSize;
    header.size = Get32(info);
    if ((header.size != kCoreHeaderSize && !KnownInfoHeaderSize(header.size)) ||
        kFileHeaderSize + uint64_t{header.size} > file.size())
        return false;
    if (header.size == kCoreHeaderSize) {
        // The old header of 16-bit fields: unsigned sizes, so always bottom-up, and never compressed.
        header.width = Get16(info + 4);
        header.storedHeight = Get16(info + 6);
        header.planes = Get16(info + 8);
        header.bits = Get16(info + 10);
        return true;
    }
    header.width = static_cast<int32_t>(Get32(info + 4));
    header.storedHeight = static_cast<int32_t>(Get32(info + 8));
    header.planes = Get16(info + 12);
    header.bits = Get16(info + 14);
    header.compression = Get32(info + 16);
    header.imageSize = Get32(info + 20);
    header.colorsUsed = Get32(info + 32);
    return true;
}

bool SizeWithinLimits(const Header& header) {
    const int64_t width = header.width;
    const int64_t height = header.storedHeight < 0 ? -header.storedHeight : header.storedHeight;
    const bool runLength = header.compression == kBiRle8 || header.compression == kBiRle4;
    return width > 0 && height > 0 && width <= BmpFile::kMaxSide && height <= BmpFile::kMaxSide &&
           width * height <= (runLength ? BmpFile::kMaxRunLengthPixels : BmpFile::kMaxPixels);
}

// The depths and compressions the system takes. Run-length files are bottom-up by definition.
bool ReadCompression(const Header& header, BmpFile::Compression& compression) {
    const uint32_t bits = header.bits;
    switch (header.compression) {
    case kBiRgb:
        compression = BmpFile::Compression::None;
        if (header.size == kCoreHeaderSize)
            return bits == 1 || bits == 4 || bits == 8 || bits == 24;
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBiBitfields:
        compression = BmpFile::Compression::Bitfields;
        return bits == 16 || bits == 32;
    case kBiRle8:
        compression = BmpFile::Compression::Rle8;
        return bits == 8 && header.storedHeight > 0;
    case kBiRle4:
        compression = BmpFile::Compression::Rle4;
        return bits == 4 && header.storedHeight > 0;
    default:
        return false;
    }
}

int TrailingZeros(uint32_t mask) {
    int count = 0;
    while (count < 32 && (mask & (uint32_t{1} << count)) == 0)
        ++count;
    return count;
}

// One unbroken run of bits inside the pixel.
bool UsableMask(uint32_t mask, int bitsPerPixel) {
    if (mask == 0 || (bitsPerPixel == 16 && mask > 0xFFFF))
        return false;
    const uint32_t run = mask >> TrailingZeros(mask);
    return (run & (run + 1)) == 0;
}

// Reads the masks of a bit-field file (after a 40-byte header, inside the later ones) or sets the
// defaults of a plain 16- or 32-bit file. tableOffset moves past masks that follow the header.
bool ReadMasks(const std::vector<uint8_t>& file, BmpFile::Layout& layout, uint64_t& tableOffset) {
    const uint32_t defaults16[3] = {0x7C00, 0x03E0, 0x001F};
    const uint32_t defaults32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    if (layout.compression != BmpFile::Compression::Bitfields) {
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = layout.bitsPerPixel == 16 ? defaults16[i] : defaults32[i];
        return true;
    }
    const uint64_t masksOffset = kFileHeaderSize + kInfoHeaderSize;
    if (layout.headerSize == kInfoHeaderSize)
        tableOffset += 12;
    if (masksOffset + 12 > file.size())
        return false;
    for (int i = 0; i < 3; ++i) {
        layout.masks[i] = Get32(file.data() + masksOffset + 4 * i);
        if (!UsableMask(layout.masks[i], layout.bitsPerPixel))
            return false;
    }
    return true;
}

bool IsPaletteColor(const std::vector<uint8_t>& file, const BmpFile::Layout& layout, int entry,
                    uint8_t value) {
    const uint8_t* at = file.data() + layout.paletteOffset + layout.paletteEntrySize * entry;
    return at[0] == value && at[1] == value && at[2] == value && (layout.paletteEntrySize == 3 || at[3] == 0);
}

// Where the pixels lie and how many bytes they take: whole rows, or a run-length stream whose size the
// header gives and whose every run must stay inside the picture.
bool PlacePixels(const std::vector<uint8_t>& file, const Header& header, uint64_t paletteEnd,
                 BmpFile::Layout& layout) {
    // An offset of zero means "right after the palette", as the system reads it.
    const uint32_t storedOffset = Get32(file.data() + 10);
    const uint64_t pixelOffset = storedOffset == 0 ? paletteEnd : storedOffset;
    const bool rle =
        layout.compression == BmpFile::Compression::Rle8 || layout.compression == BmpFile::Compression::Rle4;
    const uint64_t stride = rle ? 0 : (uint64_t(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
    const uint64_t pixelBytes = rle ? header.imageSize : stride * uint64_t(layout.height);
    if (pixelOffset < paletteEnd || pixelBytes == 0 || pixelOffset + pixelBytes > file.size())
        return false;
    layout.pixelOffset = static_cast<size_t>(pixelOffset);
    layout.pixelBytes = static_cast<size_t>(pixelBytes);
    layout.stride = static_cast<size_t>(stride);
    return !rle || BmpRle::Read(file.data() + layout.pixelOffset, layout.pixelBytes, layout.width,
                                layout.height, layout.bitsPerPixel, nullptr);
}

// The palette as colour references, always 2^bits entries: those the file lacks are black.
std::vector<uint32_t> ReadPalette(const std::vector<uint8_t>& file, const BmpFile::Layout& layout) {
    std::vector<uint32_t> palette;
    if (layout.bitsPerPixel > 8)
        return palette;
    palette.assign(size_t{1} << layout.bitsPerPixel, 0);
    for (int i = 0; i < layout.paletteEntries; ++i) {
        const uint8_t* at = file.data() + layout.paletteOffset + layout.paletteEntrySize * i;
        palette[static_cast<size_t>(i)] = RgbColor(at[2], at[1], at[0]);
    }
    return palette;
}

// One colour channel of a bit-field pixel, widened to 8 bits by repeating its bits (5 bits abcde become
// abcdeabc) or narrowed to its top 8.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    const int shift = TrailingZeros(mask);
    const uint32_t run = mask >> shift;
    int length = 0;
    while (length < 32 && (run >> length) != 0)
        ++length;
    const uint32_t value = (pixel & mask) >> shift;
    if (length >= 8)
        return value >> (length - 8);
    uint32_t wide = value << (8 - length);
    for (int filled = length; filled < 8; filled *= 2)
        wide |= wide >> filled;
    return wide & 0xFF;
}

uint32_t MaskedColor(uint32_t pixel, const uint32_t masks[3]) {
    return RgbColor(static_cast<uint8_t>(Channel(pixel, masks[0])),
                    static_cast<uint8_t>(Channel(pixel, masks[1])),
                    static_cast<uint8_t>(Channel(pixel, masks[2])));
}

// One stored row of an uncompressed file into width colours.
void DecodeRow(const uint8_t* row, const BmpFile::Layout& layout, const std::vector<uint32_t>& palette,
               uint32_t* out) {
    const int bits = layout.bitsPerPixel;
    for (int x = 0; x < layout.width; ++x) {
        const size_t bit = static_cast<size_t>(x) * bits;
        if (bits <= 8) {
            // The leftmost pixel sits in the most significant bits of its byte.
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            out[x] = palette[index];
        } else if (bits == 16) {
            out[x] = MaskedColor(Get16(row + bit / 8), layout.masks);
        } else if (bits == 24) {
            out[x] = RgbColor(row[bit / 8 + 2], row[bit / 8 + 1], row[bit / 8]);
        } else {
            out[x] = MaskedColor(Get32(row + bit / 8), layout.masks);
        }
    }
}

} // namespace

bool BmpFile::ReadLayout(const std::vector<uint8_t>& file, Layout& layout) {
    layout = Layout();
    Header header;
    if (!ReadHeader(file, header) || header.planes != 1 || !SizeWithinLimits(header) ||
        !ReadCompression(header, layout.compression))
        return false;
    layout.headerSize = header.size;
    layout.width = static_cast<int>(header.width);
    layout.height = static_cast<int>(header.storedHeight < 0 ? -header.storedHeight : header.storedHeight);
    layout.topDown = header.storedHeight < 0;
    layout.bitsPerPixel = static_cast<int>(header.bits);

    uint64_t tableOffset = kFileHeaderSize + uint64_t{header.size};
    if (layout.bitsPerPixel >= 16 && !ReadMasks(file, layout, tableOffset))
        return false;

    uint64_t entries = 0;
    if (layout.bitsPerPixel <= 8) {
        // The core header has no count of colours used: its palette is always full.
        const uint64_t most = uint64_t{1} << layout.bitsPerPixel;
        entries = header.colorsUsed == 0 || header.colorsUsed > most ? most : header.colorsUsed;
    }
    layout.paletteEntrySize = header.size == kCoreHeaderSize ? 3 : 4;
    const uint64_t paletteEnd = tableOffset + entries * layout.paletteEntrySize;
    if (paletteEnd > file.size())
        return false;
    layout.paletteOffset = static_cast<size_t>(tableOffset);
    layout.paletteEntries = static_cast<int>(entries);
    if (!PlacePixels(file, header, paletteEnd, layout))
        return false;
    layout.monochrome = layout.bitsPerPixel == 1 && entries == 2 && IsPaletteColor(file, layout, 0, 0) &&
                        IsPaletteColor(file, layout, 1, 0xFF);
    return true;
}

bool BmpFile::Decode(const std::vector<uint8_t>& file, Image& image) {
    image = Image();
    Layout layout;
    if (!ReadLayout(file, layout))
        return false;
    image.width = layout.width;
    image.height = layout.height;
    image.monochrome = layout.monochrome;
    image.pixels.assign(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), 0);
    const std::vector<uint32_t> palette = ReadPalette(file, layout);
    const uint8_t* pixels = file.data() + layout.pixelOffset;

    if (layout.stride == 0) {
        // Run-length coded; the layout check has read the stream once already.
        return BmpRle::Read(pixels, layout.pixelBytes, layout.width, layout.height, layout.bitsPerPixel,
                            [&](int x, int row, uint8_t index) {
                                const size_t y = static_cast<size_t>(layout.height - 1 - row);
                                image.pixels[y * static_cast<size_t>(layout.width) + x] = palette[index];
                            });
    }
    for (int stored = 0; stored < layout.height; ++stored) {
        const int y = layout.topDown ? stored : layout.height - 1 - stored;
        DecodeRow(pixels + static_cast<size_t>(stored) * layout.stride, layout, palette,
                  image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(layout.width));
    }
    return true;
}

std::vector<uint8_t> BmpFile::EncodeBmp24(int width, int height,
                                          const std::vector<uint32_t>& colorrefPixels) {
    if (width <= 0 || height <= 0)
        return {};
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (colorrefPixels.size() != pixelCount)
        return {};
    // Rows are padded to whole 32-bit words.
    const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) & ~static_cast<uint64_t>(3);
    const uint64_t imageSize = stride * static_cast<uint64_t>(height);
    const uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    if (fileSize > std::numeric_limits<uint32_t>::max())
        return {};

    std::vector<uint8_t> out(static_cast<size_t>(fileSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(fileSize));
    Put32(out, 10, kFileHeaderSize + kInfoHeaderSize); // bfOffBits
    Put32(out, 14, kInfoHeaderSize);
    Put32(out, 18, static_cast<uint32_t>(width));
    Put32(out, 22, static_cast<uint32_t>(height)); // positive: bottom-up
    Put16(out, 26, 1);                             // planes
    Put16(out, 28, 24);                            // bits per pixel
    Put32(out, 30, kBiRgb);
    Put32(out, 34, static_cast<uint32_t>(imageSize));
    Put32(out, 38, 2835); // 72 dpi, as most writers put it
    Put32(out, 42, 2835);

    for (int y = 0; y < height; ++y) {
        // The file's first row is the picture's bottom row.
        size_t at = kFileHeaderSize + kInfoHeaderSize + static_cast<size_t>(height - 1 - y) * stride;
        const uint32_t* row = colorrefPixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = row[x];
            out[at++] = static_cast<uint8_t>(c >> 16); // blue
            out[at++] = static_cast<uint8_t>(c >> 8);  // green
            out[at++] = static_cast<uint8_t>(c);       // red
        }
    }
    return out;
}
