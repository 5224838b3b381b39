// The connection to the X server and the pump of its events. Xlib reads the connection whenever it sends
// requests or waits for a reply, and keeps the events it found inside the library, where a wait on the
// socket cannot see them; so the connection keeps count of what was sent and read, reads it when it may
// hold something (after any request, or when the last wait found data), and sends only when requests were
// made since the last flush. It also watches the window of someone else that the saver draws on, which may
// go away under it: the X errors about that window say so. Owns the display connection.
#pragma once

#include "platform/soft/PlatformTypes.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace x11 {

class X11Connection {
public:
    // Opens the display (an empty name: $DISPLAY) and makes X errors about a watched window news rather
    // than fatal; a lost connection ends the program with exit code 1. Null, with the reason, on failure.
    static std::unique_ptr<X11Connection> Open(const std::string& displayName, std::string& error);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* Get() const { return m_display; }

    // Sends the requests made since the last flush, if any.
    void Flush();
    // Reads the connection when it may hold events not yet in the queue, or when it has not been looked at
    // for a frame's time (frames that run late never wait).
    void ReadIfDue();
    // Reads the connection when it may hold events not yet in the queue.
    void ReadIfUnread();
    // Whether an event is in the queue, without reading the connection.
    bool HasEvent() const;
    // Takes the next event of the queue; a run of pointer motion in one window comes as its last position,
    // as the system's queue gives it. False when the queue is empty.
    bool NextEvent(XEvent& event);
    // Waits on the connection and the termination signals until either has something or the time runs
    // out; true when either has something.
    bool Wait(const timespec& limit);

    // Errors about this window (0: none) mean it is gone.
    void Watch(Window window);
    Window Watched() const;
    // The watched window was reported gone since the last call.
    bool WatchedLost() const;
    bool TakeWatchedLost();

private:
    explicit X11Connection(Display* display) : m_display(display) {}
    bool MayHoldUnread() const;
    void Read();

    Display* m_display;
    // The last wait found data on the connection: the next event pump or wait reads it.
    bool m_readable = false;
    DWORD m_lastLook = 0; // when the connection was last waited on or read (tick count)
    // The serial of the first request not yet made when the connection was last read.
    unsigned long m_readBefore = 0;
    // The serial of the first request not yet made at the last flush.
    unsigned long m_flushedBefore = 0;
};

} // namespace x11
