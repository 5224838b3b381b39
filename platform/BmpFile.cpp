#include "platform/BmpFile.h"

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

} // namespace

std::vector<uint8_t> BmpFile::EncodeBmp24(int width, int height, const std::vector<uint32_t>& colorrefPixels) {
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
    Put16(out, 26, 1);                               // planes
    Put16(out, 28, 24);                              // bits per pixel
    Put32(out, 30, 0);                               // BI_RGB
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
