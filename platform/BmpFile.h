// Encoding of 24-bit BMP files and writing of whole files, shared by both sides of the platform layer.
// Pure C++: no system calls besides opening and writing the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BmpFile {
public:
    // A complete 24-bit bottom-up BMP file of width x height pixels. The pixels are COLORREF values
    // (0x00BBGGRR), top row first, width * height of them. Empty when the size is not positive, the pixel
    // count does not match, or the file would not fit the format's 32-bit size fields.
    static std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& colorrefPixels);

    // Writes the bytes to the file, replacing any file of that name. The path is a Windows path; off
    // Windows it is converted to UTF-8 with '\\' read as '/'. False if the file cannot be written in full.
    static bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

    // The path as this machine's C library wants it: UTF-8, backslashes turned to slashes. Used off Windows.
    static std::string NativePath(const std::wstring& path);
};
