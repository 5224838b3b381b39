// Catches the X errors of a few requests that may fail, such as a pixmap the server has no memory for:
// made between the trap's start and Finish, their errors are kept for the caller instead of reaching the
// process's error handler, and Finish waits for the server's answer to all of them. Errors of any other
// request go on to the handler that was in place. Xlib's error handler is one for the whole process, so
// the trap puts its own in place for its life and the previous one back at its end; traps may nest.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request made since the start; the code of the first error
    // among them (BadAlloc, ...), Success when there was none.
    int Finish();

private:
    static int OnError(Display* display, XErrorEvent* error);

    Display* m_display;
    unsigned long m_first; // the serial of the first request trapped
    XErrorHandler m_previous;
    X11ErrorTrap* m_outer; // the trap in place before this one, if any
    int m_error = Success;
};

} // namespace x11
