// Control of the X11 side, for the Linux entry point and the tests: which window the saver draws on, the
// connection's start and end, and what happens when the saver is asked from outside to end.
#pragma once

#include "platform/Drawing.h"

#include <X11/Xlib.h>

#include <functional>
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

// Opens the display and finds the window to draw on. False, with the reason, when either fails.
bool Start(const Options& options, std::string& error);
// Frees every X resource of the saver (windows, images, shared memory) and closes the display. Safe to
// call when not started.
void Stop();
bool Started();

// Called from the event pump when the saver is asked to end from outside: a termination signal, or its
// window closed or destroyed. By default the program ends at once with exit code 0.
void OnEndRequest(std::function<void()> handler);
// SIGTERM, SIGINT, SIGHUP and SIGQUIT become end requests, handled at the next event pump (they never
// act inside the signal handler).
void CatchEndSignals();

// For tests.
Display* Connection();
Window WindowId(HWND hWnd);                   // 0 for no window of the saver
bool UsesSharedMemory(HWND hWnd);             // the window's pictures go through MIT-SHM
bool DrawsOnServer(HWND hWnd);                // the window's drawing runs on the X server
unsigned long PresentedRectangles(HWND hWnd); // rectangles put onto the window so far
// Seeds the random numbers and keeps Randomize from seeding them again, so that a run can be repeated.
void FixRandomSequence(unsigned seed);

} // namespace x11
