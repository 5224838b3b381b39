// Windows, their events and timers, the monitors they cover, the cursor and the message box.
// Names and arguments follow the Win32 calls they stand for. A program links one side: platform/win32
// forwards every call to the system, platform/sim models the services in software for the tests, platform/x11
// shows the saver on an X server (the Linux program), both software sides drawing with platform/soft.
#pragma once

#include "PlatformTypes.h" // HDC, HBITMAP, HWND, COLORREF, BITMAP, SRCCOPY, ... for the chosen side

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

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
// Blocks until a window event arrives or the given time has passed, without handling it. True when it
// returned because something may wait to be handled (an event, a timer that fell due); false when it waited
// its whole time and nothing came.
bool WaitForEvents(DWORD milliseconds);
// Handles window events while a window of the program is visible, and returns once none is (or at a quit
// message): what keeps the about dialog alive after Main has returned. Only the Windows entry point calls
// it, so only the Windows side has it; tests drive events with DoEvents and WaitForEvents.
void RunMessageLoop();

// The cursor's display counter goes up (show) or down by one; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
BOOL SetWindowPos(HWND hWnd, HWND hInsertAfter, int x, int y, int cx, int cy, UINT flags);
// A message box owned by the window (0: none), its button's answer.
int MessageBoxW(HWND hWnd, const std::wstring& text, const std::wstring& caption, UINT style);

} // namespace plat
