// Drawing services: straight calls into gdi32/user32.
#include "platform/Drawing.h"

namespace plat {

namespace {

// The saver has one thread; the count is only read by the frame trace.
uint64_t bitBltCalls = 0;

} // namespace

HWND GetDesktopWindow() {
    // Without the leading :: the name would mean this very function, which would then call itself
    // without end.
    return ::GetDesktopWindow();
}
// A DC from here goes back through ReleaseDC with the same window; DeleteDC is for those that
// CreateCompatibleDC makes.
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
// Returns the object that was selected before. Keep it and select it again before deleting your
// own, since a bitmap still selected in a DC cannot be deleted.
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
    // Counted before the call, so a blit that fails counts too; StretchBlt leaves the count alone.
    ++bitBltCalls;
    return ::BitBlt(hDest, x, y, width, height, hSrc, srcX, srcY, rop);
}
uint64_t BitBltCount() {
    return bitBltCalls;
}
COLORREF GetPixel(HDC hDC, int x, int y) {
    return ::GetPixel(hDC, x, y);
}
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color) {
    return ::SetPixel(hDC, x, y, color);
}

int SetStretchBltMode(HDC hDC, int mode) {
    // The system's answer is kept first, so that setting the brush origin below does not change
    // what the caller gets back.
    const int previous = ::SetStretchBltMode(hDC, mode);
    // The system asks for this after choosing HALFTONE, so that brushes stay aligned.
    if (mode == HALFTONE)
        ::SetBrushOrgEx(hDC, 0, 0, nullptr);
    return previous;
}
BOOL StretchBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    return ::StretchBlt(hDest, x, y, width, height, hSrc, srcX, srcY, srcWidth, srcHeight, rop);
}

} // namespace plat
