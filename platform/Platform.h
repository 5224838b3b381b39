// The one door between the saver and the operating system.
//
// Engine, scene and host code call these functions and nothing else of the system. A program links one of
// three sides: platform/win32 forwards every call to user32/gdi32/advapi32/kernel32/shell32 (the Windows
// saver); platform/sim is a software model of the same services (a registry, windows, monitors, a clock
// and input) so that the same code runs in native, deterministic tests; platform/x11 shows the saver on an
// X server (the Linux program). The two software sides draw with platform/soft (memory surfaces, one-bit
// masks, the raster operations, BMP files). Names and arguments follow the Win32 calls they stand for.
#pragma once

#include "PlatformTypes.h" // HDC, HBITMAP, HWND, HKEY, COLORREF, BITMAP, SRCCOPY, ... for the chosen side

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// ---- Drawing ---------------------------------------------------------------------------------------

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

// ---- Screen-saver services ---------------------------------------------------------------------------

LONG RegOpenKeyExA(HKEY hRoot, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegQueryValueExA(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
LONG RegCloseKey(HKEY hKey);
// Opens the key, creating it and the keys above it where they are missing.
LONG RegCreateKeyExA(HKEY hRoot, const char* subKey, DWORD reserved, char* className, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegSetValueExA(HKEY hKey, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
BOOL GetVersionExA(OSVERSIONINFOA* info);
int ShowCursor(BOOL show);
BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni);
HWND FindWindowA(const char* className, const char* windowName);
// The next top-level window (hParent 0) after hChildAfter (0: the first) of the class; windowName 0
// matches any title.
HWND FindWindowExA(HWND hParent, HWND hChildAfter, const char* className, const char* windowName);
BOOL SetWindowPos(HWND hWnd, HWND hInsertAfter, int x, int y, int cx, int cy, UINT flags);
// password.cpl is loaded when called; where it is missing the check counts as passed (TRUE).
BOOL VerifyScreenSavePwd(HWND hWnd);
// mpr is loaded when called; where the function is missing nothing happens, as if the dialog was closed.
void PwdChangePasswordA(const char* provider, HWND hParent, DWORD reserved1, DWORD reserved2);
INT_PTR ShellExecuteA(HWND hWnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int showCommand);
int MessageBoxW(HWND hWnd, const std::wstring& text, const std::wstring& caption, UINT style);

// ---- Process, files, time -----------------------------------------------------------------------------

std::wstring CommandLineArguments(); // the arguments only, as received, without the program's path
std::wstring ExecutableFolder();     // without a trailing backslash unless it is a drive's root
// True when another instance of this program runs (in any mode). The first call claims the name for
// this process until it ends.
bool AnotherInstanceRunning();
// The bare name of the first normal file that matches the path, as stored; empty when none matches.
std::wstring FindFirstFileName(const std::wstring& path);
bool DeleteFileW(const std::wstring& path);
[[noreturn]] void ExitProcess(UINT exitCode);

DWORD GetTickCount();
double TimeOfDaySeconds(); // seconds since midnight, with fractions
double Rnd();              // uniform in [0, 1)
void Randomize();          // reseed from the clock

int ScreenWidth();  // pixels
int ScreenHeight(); // pixels
int TwipsPerPixelX();
int TwipsPerPixelY();

// ---- Monitors ---------------------------------------------------------------------------------------------

// One display of the desktop. rect is in physical pixels and virtual-screen coordinates: the primary
// monitor's top-left corner is (0, 0), so a monitor left of it or above it has negative coordinates. dpi is
// the monitor's effective DPI, 96 at 100% scaling.
struct MonitorInfo {
    RECT rect;
    bool primary;
    UINT dpi;
};
// Every monitor of the desktop, the primary one first.
std::vector<MonitorInfo> Monitors();
// The rectangle that bounds every monitor (the virtual screen), in the same coordinates.
RECT VirtualScreenRect();
// Asks the system to treat the process as per-monitor DPI aware (version 2 where it has it), so that every
// size and position it reports is in physical pixels. The manifest says the same; this covers systems that
// read only one of the two. Does nothing where the system has no such call.
void MakeProcessDpiAware();

// ---- Windows and events -------------------------------------------------------------------------------

// What a window reports to its owner. Positions are pixels of the window's client area.
class WindowEvents {
public:
    virtual void OnMouseDown() {}
    virtual void OnKeyDown() {}
    virtual void OnMouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void OnTimer(UINT_PTR id) { (void)id; }
    // Someone asked the window to close (the user by its frame, another program with WM_CLOSE); the owner
    // decides what follows.
    virtual void OnClose() {}
    // The user's session ends (log-off, shut-down): once this returns, the process may be ended at any
    // moment. The system's question whether it may end is always answered yes.
    virtual void OnEndSession() {}
    // The system wants the window painted again (after a message box over it, say): the owner draws what
    // it shows into the window.
    virtual void OnPaint() {}
    // The displays were switched off (every one of them) or on again (dimmed counts as on). The saver
    // window hears of it from its creation on.
    virtual void OnDisplayPower(bool on) { (void)on; }
    // The monitors changed: one was added or removed, or a resolution or a scaling changed
    // (WM_DISPLAYCHANGE, WM_DPICHANGED). Monitors() already tells the new layout.
    virtual void OnDisplayChange() {}

protected:
    ~WindowEvents() = default;
};

// A borderless window that covers the whole virtual screen (every monitor), filled with the system's
// window-frame colour until something is drawn into it. Its client coordinates are virtual-screen
// coordinates less the virtual screen's left and top. Hidden until ShowWindow. 0 on failure.
HWND CreateSaverWindow(WindowEvents* events, const std::wstring& title);
void ShowWindow(HWND hWnd);
void UpdateWindow(HWND hWnd);
// Brings the window to the front and gives it the keyboard, where the system lets the program do so.
void TakeForeground(HWND hWnd);
void DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// The size of a window's client area ((0, 0) at its top left), of any process's window. FALSE for no window.
BOOL GetClientRect(HWND hWnd, RECT* rect);
HWND WindowFromNumber(int32_t handle); // a window handle read from a command line
void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds);
void KillTimer(HWND hWnd, UINT_PTR id);

// Handles every window event that is pending now, then returns.
void DoEvents();
// Blocks until a window event arrives or the given time has passed, without handling it.
void WaitForEvents(DWORD milliseconds);
// Handles window events while a window of the program is visible, and returns once none is (or at a quit
// message): what keeps the about dialog alive after Main has returned. Only the Windows entry point calls
// it, so only the Windows side has it; tests drive events with DoEvents and WaitForEvents.
void RunMessageLoop();

} // namespace plat
