// BMP files for both sides of the platform layer: encoding the 24-bit files the saver writes, checking the
// headers of a file before anything decodes it, and writing whole files. Pure C++: no system calls besides
// opening and writing a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BmpFile {
public:
    // What the headers of a BMP file say, once every field has been checked against the file's size.
    struct Layout {
        int width = 0;
        int height = 0;         // rows, always positive
        bool topDown = false;   // the file stored a negative height: first row on top
        int bitsPerPixel = 0;   // 1, 4, 8, 24 or 32
        bool bitfields = false; // 32 bits with colour masks (BI_BITFIELDS)
        uint32_t masks[3] = {}; // red, green, blue when bitfields
        size_t paletteOffset = 0;
        int paletteEntries = 0; // entries present in the file; indices past them read as black
        size_t pixelOffset = 0;
        size_t stride = 0; // bytes per stored row
        // A one-bit file whose palette is black then white: the system loads it as a monochrome bitmap
        // (bit 1 white). Any other file, one-bit files with other palettes included, loads in colour.
        bool monochrome = false;
    };

    // Largest picture a file may hold: 16384 pixels a side and 64 M pixels (256 MB at 32 bits).
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // Checks a file's headers: magic "BM"; an info header of 40 bytes or a later version; planes 1; 1, 4, 8,
    // 24 or 32 bits per pixel; no compression (bit fields allowed at 32 bits); a size that is neither zero
    // nor beyond the limits above; masks, palette and every pixel row inside the file, rows after the
    // palette. False for anything else: a reader may then touch exactly the bytes the layout names.
    static bool ReadLayout(const std::vector<uint8_t>& file, Layout& layout);

    // The same picture in the plainest form any reader takes: 40-byte info header, rows bottom-up right
    // after a full palette (2^bits entries, the missing ones black), masks kept for bit fields. Empty when
    // ReadLayout refuses the file.
    static std::vector<uint8_t> Canonical(const std::vector<uint8_t>& file);

    // A complete 24-bit bottom-up BMP file of width x height pixels. The pixels are COLORREF values
    // (0x00BBGGRR), top row first, width * height of them. Empty when the size is not positive, the pixel
    // count does not match, or the file would not fit the format's 32-bit size fields.
    static std::vector<uint8_t> EncodeBmp24(int width, int height,
                                            const std::vector<uint32_t>& colorrefPixels);

    // Writes the bytes to the file, replacing any file of that name. The path is a Windows path; off
    // Windows it is converted to UTF-8 with '\\' read as '/'. False if the file cannot be written in full.
    static bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

    // The path as this machine's C library wants it: UTF-8, backslashes turned to slashes. Used off Windows.
    static std::string NativePath(const std::wstring& path);
};
