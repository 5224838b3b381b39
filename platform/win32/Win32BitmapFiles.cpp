// BMP files on Windows: our own check of a file before the system builds a bitmap from it, the program's
// bitmap resources, and the 24-bit snapshot files the saver writes.
#include "platform/BmpFile.h"
#include "platform/BorrowedDC.h"
#include "platform/Drawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The whole file, or nothing when it cannot be read or is larger than any picture we accept.
std::vector<uint8_t> ReadWholeFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= (LONGLONG{1} << 29)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read != bytes.size())
            bytes.clear();
    }
    ::CloseHandle(hFile);
    return bytes;
}

// Replaces the file (keeping the name it is stored under) with the bytes. False unless all of them were
// written and the file closed.
bool WriteWholeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    if (path.empty() || bytes.empty() || bytes.size() > MAXDWORD)
        return false;
    HANDLE hFile =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return ::CloseHandle(hFile) && ok;
}

// Rows a call of SetDIBits converts: a band of a large picture, so that no converted copy of the whole of
// it is made on the way.
const int kRowsABand = 64;

// The file's pixels into the bitmap. Plain rows stored bottom-up go in bands (the rows of a band start at
// its lowest); a top-down or run-length file in one call.
bool SetRows(HDC hScreen, HBITMAP hBitmap, const BmpFile::Layout& layout, const std::vector<uint8_t>& file,
             const BITMAPINFO* info) {
    const uint8_t* pixels = file.data() + layout.pixelOffset;
    if (layout.topDown || layout.compression != BmpFile::Compression::None || layout.stride == 0)
        return ::SetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(layout.height), pixels, info,
                           DIB_RGB_COLORS) != 0;
    for (int start = 0; start < layout.height; start += kRowsABand) {
        const int rows = std::min(kRowsABand, layout.height - start);
        if (::SetDIBits(hScreen, hBitmap, static_cast<UINT>(start), static_cast<UINT>(rows),
                        pixels + static_cast<size_t>(start) * layout.stride, info, DIB_RGB_COLORS) != rows)
            return false;
    }
    return true;
}

} // namespace

// What LoadImage(..., LR_LOADFROMFILE) makes of a good file: a bitmap in the display's format, or a
// monochrome one for a black-and-white file. Our own reader checks the file first, run-length streams
// included, since the system's loader takes truncated and malformed files and reads past their end; the
// system then builds the bitmap from the file's own header, palette and pixels.
HBITMAP LoadBitmapFile(const std::wstring& path) {
    const std::vector<uint8_t> file = ReadWholeFile(path);
    BmpFile::Layout layout;
    if (!BmpFile::ReadLayout(file, layout))
        return nullptr;
    // The header with the masks and palette that follow it, copied to aligned memory.
    const size_t infoSize =
        layout.paletteOffset + static_cast<size_t>(layout.paletteEntries) * layout.paletteEntrySize - 14;
    std::vector<uint32_t> infoBuffer((infoSize + 3) / 4);
    std::memcpy(infoBuffer.data(), file.data() + 14, infoSize);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(infoBuffer.data());

    BorrowedDC screen(nullptr);
    const HDC hScreen = screen.Handle();
    if (!hScreen)
        return nullptr;
    HBITMAP hBitmap = layout.monochrome ? ::CreateBitmap(layout.width, layout.height, 1, 1, nullptr)
                                        : ::CreateCompatibleBitmap(hScreen, layout.width, layout.height);
    if (hBitmap && !SetRows(hScreen, hBitmap, layout, file, info)) {
        ::DeleteObject(hBitmap);
        hBitmap = nullptr;
    }
    return hBitmap;
}

HBITMAP LoadBitmapResource(int resourceId) {
    return static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                             IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// The pixels are copied into a 32-bit top-down DIB section first, so the source may be any DC (a memory
// DC with its bitmap selected, or a window) and no bitmap has to be deselected to be read.
bool SaveBitmapFile(HDC hDC, int width, int height, const std::wstring& path) {
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hDib)
        return false;
    HDC hCopyDC = ::CreateCompatibleDC(hDC);
    bool copied = false;
    std::vector<uint32_t> pixels;
    if (hCopyDC) {
        HGDIOBJ hOld = ::SelectObject(hCopyDC, hDib);
        copied = ::BitBlt(hCopyDC, 0, 0, width, height, hDC, 0, 0, SRCCOPY) != FALSE;
        ::GdiFlush();
        if (copied) {
            // DIB pixels are 0x00RRGGBB; the encoder takes colour references (0x00BBGGRR).
            const uint32_t* dib = static_cast<const uint32_t*>(bits);
            pixels.resize(static_cast<size_t>(width) * height);
            for (size_t i = 0; i < pixels.size(); ++i) {
                uint32_t p = dib[i];
                pixels[i] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            }
        }
        ::SelectObject(hCopyDC, hOld);
        ::DeleteDC(hCopyDC);
    }
    ::DeleteObject(hDib);
    return copied && WriteWholeFile(path, BmpFile::EncodeBmp24(width, height, pixels));
}

} // namespace plat
