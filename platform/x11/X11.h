// Control of the X11 display system, for the Linux entry point and the tests: which window the saver draws
// on, and the connection's start. Its end, and what happens when the saver is asked from outside to end,
// are the same on every display system (platform/linux/Linux.h).
#pragma once

#include "platform/Drawing.h"

#include <X11/Xlib.h>

#include <string>

namespace x11 {

struct Options {
    enum class Target {
        OwnWindow, // a full-screen window of the saver's own, which ends on input as on Windows
        Root,      // the window XScreenSaver names in XSCREENSAVER_WINDOW, else the root window
        WindowId,  // the window of the given id
    };
    Target target = Target::OwnWindow;
    unsigned long windowId = 0;
    std::string displayName; // empty: $DISPLAY
};

// Opens the display, finds the window to draw on and makes X11 the running display system (lnx::Stop ends
// it). False, with the reason, when either fails.
bool Start(const Options& options, std::string& error);

// For tests.
Display* Connection();
Window WindowId(HWND hWnd);                   // 0 for no window of the saver
bool UsesSharedMemory(HWND hWnd);             // the window's pictures go through MIT-SHM
bool DrawsOnServer(HWND hWnd);                // the window's drawing runs on the X server
unsigned long PresentedRectangles(HWND hWnd); // rectangles put onto the window so far

} // namespace x11
