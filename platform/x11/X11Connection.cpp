#include "X11Connection.h"

#include "X11Transport.h"

#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSignals.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>

namespace x11 {

using lnx::LinuxClock;
using lnx::LinuxSignals;

namespace {

// The longest the event pump goes without looking at the connection: a frame's length.
const DWORD kLongestBlindMilliseconds = 50;

// The X error handler is the process's own: what it watches lives here.
Window g_watchedWindow = 0;
bool g_watchedWindowLost = false;

int OnXError(Display*, XErrorEvent* error) {
    // Errors are expected when a window of someone else goes away under the saver; none is fatal.
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && g_watchedWindow &&
        error->resourceid == g_watchedWindow)
        g_watchedWindowLost = true;
    return 0;
}

int OnXIOError(Display*) {
    std::fputs("quillow: the connection to the X display was lost\n", stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& displayName, std::string& error) {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        error = "cannot open the X display \"" + std::string(XDisplayName(displayName.c_str())) + "\"";
        return nullptr;
    }
    g_watchedWindow = 0;
    g_watchedWindowLost = false;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::~X11Connection() {
    g_watchedWindow = 0;
    XCloseDisplay(m_display);
}

void X11Connection::Flush() {
    if (NextRequest(m_display) != m_flushedBefore) {
        FlushRequests(m_display);
        m_flushedBefore = NextRequest(m_display);
    }
}

// An empty look at the socket costs a system call, so the connection is read only when it may hold
// something.
void X11Connection::ReadIfDue() {
    if (MayHoldUnread() || LinuxClock::Now() - m_lastLook >= kLongestBlindMilliseconds)
        Read();
}

void X11Connection::ReadIfUnread() {
    if (MayHoldUnread())
        Read();
}

bool X11Connection::HasEvent() const {
    return XEventsQueued(m_display, QueuedAlready) > 0;
}

bool X11Connection::NextEvent(XEvent& event) {
    if (!HasEvent())
        return false;
    XNextEvent(m_display, &event);
    while (event.type == MotionNotify && HasEvent()) {
        XEvent next;
        XPeekEvent(m_display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
            break;
        XNextEvent(m_display, &event);
    }
    return true;
}

bool X11Connection::Wait(const timespec& limit) {
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {LinuxSignals::Fd(), POLLIN, 0}};
    const int ready = ::ppoll(fds, LinuxSignals::Fd() >= 0 ? 2 : 1, &limit, nullptr);
    if (ready > 0)
        m_readable = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    m_lastLook = LinuxClock::Now();
    return ready != 0;
}

void X11Connection::Watch(Window window) {
    g_watchedWindow = window;
}

Window X11Connection::Watched() const {
    return g_watchedWindow;
}

bool X11Connection::WatchedLost() const {
    return g_watchedWindowLost;
}

bool X11Connection::TakeWatchedLost() {
    const bool lost = g_watchedWindowLost;
    g_watchedWindowLost = false;
    return lost;
}

// Xlib may hold events not yet in the queue after any request, as well as when the last wait found data
// on the connection.
bool X11Connection::MayHoldUnread() const {
    return m_readable || NextRequest(m_display) != m_readBefore;
}

// Everything the server has sent goes into the queue.
void X11Connection::Read() {
    ReadEverything(m_display);
    m_readable = false;
    m_readBefore = NextRequest(m_display);
    m_lastLook = LinuxClock::Now();
}

} // namespace x11
