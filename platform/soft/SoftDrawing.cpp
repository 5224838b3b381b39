// The drawing calls of the platform layer on the sides that draw in software: each goes to the side's one
// GDI model, which the side names through CurrentGdi.
#include "platform/Drawing.h"
#include "platform/soft/SoftGdi.h"

namespace plat {

using soft::CurrentGdi;

// A null window stands for the desktop. The DC counts as borrowed until ReleaseDC takes it back;
// DeleteDC refuses it.
HDC GetDC(HWND hWnd) {
    return CurrentGdi().GetDC(hWnd);
}
int ReleaseDC(HWND hWnd, HDC hDC) {
    return CurrentGdi().ReleaseDC(hWnd, hDC);
}
HDC CreateCompatibleDC(HDC hRef) {
    return CurrentGdi().CreateCompatibleDC(hRef);
}
// The format follows the bitmap selected into a memory DC, so a DC fresh from CreateCompatibleDC
// yields a monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hRef, int width, int height) {
    return CurrentGdi().CreateCompatibleBitmap(hRef, width, height);
}
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObj) {
    return CurrentGdi().SelectObject(hDC, hObj);
}
// A bitmap that is still selected into a DC is refused, so select another one or delete the DC
// first.
BOOL DeleteObject(HGDIOBJ hObj) {
    return CurrentGdi().DeleteObject(hObj);
}
BOOL DeleteDC(HDC hDC) {
    return CurrentGdi().DeleteDC(hDC);
}
int GetObjectA(HGDIOBJ hBitmap, int size, void* out) {
    return CurrentGdi().GetObjectA(hBitmap, size, out);
}
COLORREF SetBkColor(HDC hDC, COLORREF color) {
    return CurrentGdi().SetBkColor(hDC, color);
}
COLORREF SetTextColor(HDC hDC, COLORREF color) {
    return CurrentGdi().SetTextColor(hDC, color);
}
BOOL BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, DWORD rop) {
    return CurrentGdi().BitBlt(hDest, x, y, width, height, hSrc, srcX, srcY, rop);
}
// Refused BitBlt calls are counted too, StretchBlt calls are not.
uint64_t BitBltCount() {
    return CurrentGdi().BitBltCount();
}
COLORREF GetPixel(HDC hDC, int x, int y) {
    return CurrentGdi().GetPixel(hDC, x, y);
}
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color) {
    return CurrentGdi().SetPixel(hDC, x, y, color);
}
int SetStretchBltMode(HDC hDC, int mode) {
    return CurrentGdi().SetStretchBltMode(hDC, mode);
}
// Only SRCCOPY with positive sizes is taken. The stretch mode that counts is the destination DC's,
// so SetStretchBltMode has to be called on hDest beforehand.
BOOL StretchBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    return CurrentGdi().StretchBlt(hDest, x, y, width, height, hSrc, srcX, srcY, srcWidth, srcHeight, rop);
}

} // namespace plat
