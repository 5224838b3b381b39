// The system's drawing services: device contexts, bitmaps, the block transfers and their raster operations,
// bitmap files, and the screen's size. The one part of the system the engine sees.
// Names and arguments follow the Win32 calls they stand for. A program links one side: platform/win32
// forwards every call to the system, platform/sim models the services in software for the tests, platform/x11
// shows the saver on an X server (the Linux program), both software sides drawing with platform/soft.
#pragma once

#include "PlatformTypes.h" // HDC, HBITMAP, HWND, COLORREF, BITMAP, SRCCOPY, ... for the chosen side

#include <cstdint>
#include <string>

namespace plat {

HWND GetDesktopWindow();
HDC GetDC(HWND hWnd); // hWnd 0: the screen
int ReleaseDC(HWND hWnd, HDC hDC);
HDC CreateCompatibleDC(HDC hRef); // hRef 0: the display
HBITMAP CreateCompatibleBitmap(HDC hRef, int width, int height);
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObj);
BOOL DeleteObject(HGDIOBJ hObj);                      // bitmaps
BOOL DeleteDC(HDC hDC);                               // memory DCs
int GetObjectA(HGDIOBJ hBitmap, int size, void* out); // BITMAP record of a bitmap
COLORREF SetBkColor(HDC hDC, COLORREF color);
COLORREF SetTextColor(HDC hDC, COLORREF color);
BOOL BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, DWORD rop);
// BitBlt calls made so far by this process, whatever their result (the simulated side counts from its
// last reset). Drawing calls dominate the cost of a frame; the frame trace reports them per frame.
uint64_t BitBltCount();
COLORREF GetPixel(HDC hDC, int x, int y);
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color);
// How StretchBlt shrinks into the DC: HALFTONE averages the source pixels each destination pixel covers, so
// a picture drawn large reads well small; COLORONCOLOR keeps one source pixel of each block. Returns the
// previous mode, 0 on failure.
int SetStretchBltMode(HDC hDC, int mode);
// A copy of a source rectangle scaled to a destination rectangle, with the destination's stretch mode. The
// software sides draw SRCCOPY only.
BOOL StretchBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);

// LoadImage(instance, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE): a device-dependent bitmap at the file's
// own size, monochrome for a one-bit file; 0 for a missing, truncated or malformed file.
HBITMAP LoadBitmapFile(const std::wstring& path);
// A bitmap resource of the executable (the preview picture, the about dialog's pictures); 0 if absent.
HBITMAP LoadBitmapResource(int resourceId);
// Writes width x height pixels from (0, 0) of a DC as a 24-bit bottom-up BMP file, replacing any file of
// that name. False when the pixels cannot be read or the file cannot be written.
bool SaveBitmapFile(HDC hDC, int width, int height, const std::wstring& path);

// The primary screen.
int ScreenWidth();  // pixels
int ScreenHeight(); // pixels
int TwipsPerPixelX();
int TwipsPerPixelY();

} // namespace plat
