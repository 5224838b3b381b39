// One window the saver draws on: a top-level window of its own, or a window it was handed (the root
// window, or the one XScreenSaver made for it). This part is the X window itself: its making (or taking),
// its input as the system would deliver it, its cursor and its end. How its pixels are kept is the part of
// the two kinds of window: drawn on the server (X11ServerWindow) or drawn in memory (X11MemoryWindow). For
// a window of its own it owns the window and its blank cursor.
#pragma once

#include "X11ServerPictures.h"

#include "platform/PixelRect.h"
#include "platform/Windowing.h"
#include "platform/soft/SoftServer.h"
#include "platform/soft/SoftSurface.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace x11 {

class X11Window {
public:
    // What an X event means for the saver.
    enum class Outcome { Handled, Ignored, EndRequested };

    // A new top-level window over the rectangle (root coordinates), hidden until Show. Null on failure.
    // server: the server's pictures, to keep the window's pixels there; null to keep them in memory.
    static std::unique_ptr<X11Window> Create(Display* display, const RECT& area, const std::wstring& title,
                                             plat::WindowEvents* events, X11ServerPictures* server);
    // A window made by someone else; the saver draws on it and never unmaps or destroys it. It takes no
    // input: XScreenSaver handles the input over its windows itself. Null when there is no such window.
    static std::unique_ptr<X11Window> Adopt(Display* display, Window window, plat::WindowEvents* events,
                                            X11ServerPictures* server);
    virtual ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    Window Id() const { return m_window; }
    bool IsOwn() const { return m_own; }
    plat::WindowEvents* Events() const { return m_events; }

    // The surface to draw on or read in memory.
    virtual soft::SoftSurface& Surface() = 0;
    virtual bool UsesSharedMemory() const = 0;
    virtual bool DrawsOnServer() const = 0;
    // What the server calls the window, for a window drawn there (0 otherwise), and its size.
    virtual soft::SoftServer::Id ServerId(int& width, int& height) const = 0;
    // Rectangles put, copied or drawn onto the window so far.
    virtual unsigned long PutCount() const = 0;

    void Show();
    // The window takes the new size (and, for a window of its own, the new place, in root coordinates); the
    // same size changes nothing else.
    void Resize(int x, int y, int width, int height);
    // The rectangle of Surface() was drawn in memory.
    virtual void MarkDrawn(const PixelRect& rect) = 0;
    // The rectangle of the window was drawn on the server.
    virtual void MarkDrawnOnServer(const PixelRect& rect) = 0;
    // Puts what changed since the last call onto the window (once it is shown).
    virtual void Present() = 0;
    void SetCursorHidden(bool hidden);
    // The window is known to be gone (its end came as an event or as an error about it); it is reported
    // once.
    bool Gone() const { return m_gone; }
    void MarkGone() { m_gone = true; }

    // Hands an event of this window to its owner, as the system would: a key or a mouse button (not the
    // wheel) is a press, pointer motion a move in window coordinates, a request to close or the window's
    // end a request to end the saver.
    Outcome Handle(const XEvent& event);

protected:
    X11Window(Display* display, Window window, bool own, const XWindowAttributes& attributes,
              plat::WindowEvents* events);

    // The window was shown; it shows what its owner draws from now on.
    virtual void OnShow() = 0;
    // The window took a new size (Width(), Height()).
    virtual void OnResize() = 0;
    // Part of the window lost its pixels.
    virtual void OnExpose(const XExposeEvent& expose) = 0;

    Display* XDisplay() const { return m_display; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsShown() const { return m_shown; }

private:
    // The window of the kind the server asks for.
    static std::unique_ptr<X11Window> Make(Display* display, Window window, bool own,
                                           const XWindowAttributes& attributes, plat::WindowEvents* events,
                                           X11ServerPictures* server);

    Display* m_display;
    Window m_window;
    bool m_own;
    plat::WindowEvents* m_events;
    int m_width;
    int m_height;
    bool m_shown = false;
    bool m_gone = false;
    Cursor m_blankCursor = 0;
    Atom m_deleteWindow = 0;
};

} // namespace x11
