// Drawing services: straight calls into gdi32/user32.
#include "platform/BmpFile.h"
#include "platform/BorrowedDC.h"
#include "platform/Platform.h"

#include <cstring>
#include <vector>

namespace plat {

HWND GetDesktopWindow() {
    return ::GetDesktopWindow();
}
HDC GetDC(HWND hWnd) {
    return ::GetDC(hWnd);
}
int ReleaseDC(HWND hWnd, HDC hDC) {
    return ::ReleaseDC(hWnd, hDC);
}
HDC CreateCompatibleDC(HDC hRef) {
    return ::CreateCompatibleDC(hRef);
}
HBITMAP CreateCompatibleBitmap(HDC hRef, int width, int height) {
    return ::CreateCompatibleBitmap(hRef, width, height);
}
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObj) {
    return ::SelectObject(hDC, hObj);
}
BOOL DeleteObject(HGDIOBJ hObj) {
    return ::DeleteObject(hObj);
}
BOOL DeleteDC(HDC hDC) {
    return ::DeleteDC(hDC);
}
int GetObjectA(HGDIOBJ hBitmap, int size, void* out) {
    return ::GetObjectA(hBitmap, size, out);
}
COLORREF SetBkColor(HDC hDC, COLORREF color) {
    return ::SetBkColor(hDC, color);
}
COLORREF SetTextColor(HDC hDC, COLORREF color) {
    return ::SetTextColor(hDC, color);
}
BOOL BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, DWORD rop) {
    return ::BitBlt(hDest, x, y, width, height, hSrc, srcX, srcY, rop);
}
COLORREF GetPixel(HDC hDC, int x, int y) {
    return ::GetPixel(hDC, x, y);
}
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color) {
    return ::SetPixel(hDC, x, y, color);
}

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

} // namespace

// What LoadImage(..., LR_LOADFROMFILE) makes of a good file: a bitmap in the display's format, or a
// monochrome one for a black-and-white file. The headers are checked by our own reader first, since the
// system's loader accepts truncated and malformed files and reads past their end.
HBITMAP LoadBitmapFile(const std::wstring& path) {
    const std::vector<uint8_t> file = BmpFile::Canonical(ReadWholeFile(path));
    BmpFile::Layout layout;
    if (file.empty() || !BmpFile::ReadLayout(file, layout))
        return nullptr;
    // The info header and palette, copied to aligned memory.
    const size_t infoSize = layout.pixelOffset - 14;
    std::vector<uint32_t> infoBuffer((infoSize + 3) / 4);
    std::memcpy(infoBuffer.data(), file.data() + 14, infoSize);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(infoBuffer.data());

    BorrowedDC screen(nullptr);
    const HDC hScreen = screen.Handle();
    if (!hScreen)
        return nullptr;
    HBITMAP hBitmap = layout.monochrome ? ::CreateBitmap(layout.width, layout.height, 1, 1, nullptr)
                                        : ::CreateCompatibleBitmap(hScreen, layout.width, layout.height);
    if (hBitmap && ::SetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(layout.height),
                               file.data() + layout.pixelOffset, info, DIB_RGB_COLORS) == 0) {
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
    return copied && BmpFile::WriteFileBytes(path, BmpFile::EncodeBmp24(width, height, pixels));
}

} // namespace plat
