#include "platform/BmpFile.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#ifdef _WIN32
#include <stdio.h> // _wfopen
#endif

namespace {

const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// Callers check that the bytes exist.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | static_cast<uint32_t>(in[at + 1]) << 8;
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return Get16(in, at) | Get16(in, at + 2) << 16;
}

const uint32_t kBiRgb = 0;
const uint32_t kBiBitfields = 3;

bool KnownInfoHeaderSize(uint32_t size) {
    // BITMAPINFOHEADER, the two Adobe extensions, BITMAPV4HEADER, BITMAPV5HEADER: all begin alike.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsPaletteColor(const std::vector<uint8_t>& file, size_t at, uint8_t value) {
    return file[at] == value && file[at + 1] == value && file[at + 2] == value && file[at + 3] == 0;
}

} // namespace

bool BmpFile::ReadLayout(const std::vector<uint8_t>& file, Layout& layout) {
    layout = Layout();
    const uint64_t size = file.size();
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint32_t headerSize = Get32(file, kFileHeaderSize);
    if (!KnownInfoHeaderSize(headerSize) || kFileHeaderSize + uint64_t{headerSize} > size)
        return false;

    const int32_t width = static_cast<int32_t>(Get32(file, 18));
    const int32_t storedHeight = static_cast<int32_t>(Get32(file, 22));
    const uint32_t planes = Get16(file, 26);
    const uint32_t bits = Get16(file, 28);
    const uint32_t compression = Get32(file, 30);
    const uint32_t colorsUsed = Get32(file, 46);
    // Negating the most negative height would overflow; it is far beyond the limit anyway.
    if (width <= 0 || storedHeight == 0 || storedHeight == INT32_MIN || planes != 1)
        return false;
    const int64_t height = storedHeight < 0 ? -int64_t{storedHeight} : storedHeight;
    if (width > kMaxSide || height > kMaxSide || int64_t{width} * height > kMaxPixels)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    if (compression != kBiRgb && !(compression == kBiBitfields && bits == 32))
        return false;

    uint64_t tableOffset = kFileHeaderSize + uint64_t{headerSize};
    if (compression == kBiBitfields) {
        // The later headers hold the masks themselves; a 40-byte header is followed by them.
        const uint64_t masksOffset = kFileHeaderSize + 40;
        if (headerSize == 40)
            tableOffset += 12;
        if (masksOffset + 12 > size)
            return false;
        for (int i = 0; i < 3; ++i) {
            layout.masks[i] = Get32(file, static_cast<size_t>(masksOffset) + 4 * i);
            if (layout.masks[i] == 0)
                return false;
        }
        layout.bitfields = true;
    }

    uint64_t entries = 0;
    if (bits <= 8) {
        const uint64_t most = uint64_t{1} << bits;
        entries = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    }
    const uint64_t paletteEnd = tableOffset + entries * 4;
    if (paletteEnd > size)
        return false;

    // An offset of zero means "right after the palette", as the system reads it.
    const uint32_t storedOffset = Get32(file, 10);
    const uint64_t pixelOffset = storedOffset == 0 ? paletteEnd : storedOffset;
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * bits + 31) / 32 * 4;
    if (pixelOffset < paletteEnd || pixelOffset + stride * static_cast<uint64_t>(height) > size)
        return false;

    layout.width = width;
    layout.height = static_cast<int>(height);
    layout.topDown = storedHeight < 0;
    layout.bitsPerPixel = static_cast<int>(bits);
    layout.paletteOffset = static_cast<size_t>(tableOffset);
    layout.paletteEntries = static_cast<int>(entries);
    layout.pixelOffset = static_cast<size_t>(pixelOffset);
    layout.stride = static_cast<size_t>(stride);
    layout.monochrome = bits == 1 && entries == 2 && IsPaletteColor(file, layout.paletteOffset, 0) &&
                        IsPaletteColor(file, layout.paletteOffset + 4, 0xFF);
    return true;
}

std::vector<uint8_t> BmpFile::Canonical(const std::vector<uint8_t>& file) {
    Layout layout;
    if (!ReadLayout(file, layout))
        return {};
    const size_t masksSize = layout.bitfields ? 12 : 0;
    const size_t paletteSize = layout.bitsPerPixel <= 8 ? (size_t{1} << layout.bitsPerPixel) * 4 : 0;
    const size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + masksSize + paletteSize;
    const size_t imageSize = layout.stride * static_cast<size_t>(layout.height);

    std::vector<uint8_t> out(pixelOffset + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, static_cast<uint32_t>(pixelOffset));
    Put32(out, 14, kInfoHeaderSize);
    Put32(out, 18, static_cast<uint32_t>(layout.width));
    Put32(out, 22, static_cast<uint32_t>(layout.height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<uint32_t>(layout.bitsPerPixel));
    Put32(out, 30, layout.bitfields ? kBiBitfields : kBiRgb);
    Put32(out, 34, static_cast<uint32_t>(imageSize));
    size_t at = kFileHeaderSize + kInfoHeaderSize;
    for (int i = 0; layout.bitfields && i < 3; ++i, at += 4)
        Put32(out, at, layout.masks[i]);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(layout.paletteOffset),
              file.begin() +
                  static_cast<std::ptrdiff_t>(layout.paletteOffset + layout.paletteEntries * size_t{4}),
              out.begin() + static_cast<std::ptrdiff_t>(at));

    // Row i of the output counts from the bottom of the picture.
    for (int i = 0; i < layout.height; ++i) {
        const size_t storedRow =
            layout.topDown ? static_cast<size_t>(layout.height - 1 - i) : static_cast<size_t>(i);
        const auto from =
            file.begin() + static_cast<std::ptrdiff_t>(layout.pixelOffset + storedRow * layout.stride);
        std::copy(from, from + static_cast<std::ptrdiff_t>(layout.stride),
                  out.begin() +
                      static_cast<std::ptrdiff_t>(pixelOffset + static_cast<size_t>(i) * layout.stride));
    }
    return out;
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
    Put32(out, 30, 0);                             // BI_RGB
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

std::string BmpFile::NativePath(const std::wstring& path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(path[i]);
        // wchar_t is UTF-16 on Windows: join surrogate pairs; a lone surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < path.size()) {
            const uint32_t low = static_cast<uint32_t>(path[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp == '\\')
            cp = '/';
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool BmpFile::WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    if (path.empty())
        return false;
#ifdef _WIN32
    FILE* file = _wfopen(path.c_str(), L"wb");
#else
    FILE* file = std::fopen(NativePath(path).c_str(), "wb");
#endif
    if (!file)
        return false;
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // A full disk may only show when the buffered bytes are flushed at close.
    const bool closed = std::fclose(file) == 0;
    return written == bytes.size() && closed;
}
