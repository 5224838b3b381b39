// One window the saver draws on: a top-level window of its own, or a window it was handed (the root
// window, or the one XScreenSaver made for it). It is drawn one of two ways. On the server (given the
// server's pictures): the drawing goes straight onto the X window; reads come back from it into memory,
// and what is drawn in memory goes back to it. The window keeps no copy of its pixels then: an exposed
// part is painted again by its owner, who is asked to as the system asks with WM_PAINT. Or in memory: a
// software surface of the window's size (where it can be, the very image the presenter puts), whose
// changed rectangles are put onto the X window when the program next handles its events, and which
// answers exposures itself. Owns the presenter and the surface and, for a window of its own, the window
// and its blank cursor.
#pragma once

#include "X11Presenter.h"
#include "X11ServerPictures.h"

#include "platform/Windowing.h"
#include "platform/soft/SoftRaster.h"
#include "platform/soft/SoftSurface.h"

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    Window Id() const { return m_window; }
    bool IsOwn() const { return m_own; }
    plat::WindowEvents* Events() const { return m_events; }
    // The surface to draw on or read in memory: once the server is done with what was put from it, or, for
    // a window kept on the server, its pixels as read back.
    soft::SoftSurface& Surface();
    bool UsesSharedMemory() const { return m_presenter && m_presenter->UsesSharedMemory(); }
    bool DrawsOnServer() const { return m_server != nullptr; }
    // What the server calls the window, for a window drawn there (0 otherwise), and its size.
    soft::SoftServer::Id ServerId(int& width, int& height) const {
        width = m_width;
        height = m_height;
        return m_server ? m_window : 0;
    }
    // Rectangles put, copied or drawn onto the window so far.
    unsigned long PutCount() const { return m_presenter ? m_presenter->PutCount() : m_copyCount; }

    void Show();
    // The window takes the new size (and, for a window of its own, the new place, in root coordinates): the
    // surface and the presenter's image of the old size are freed, a black surface of the new size takes
    // their place, and the whole window is put again. The same size changes nothing.
    void Resize(int x, int y, int width, int height);
    // The rectangle of Surface() was drawn in memory.
    void MarkDrawn(const PixelRect& rect);
    // The rectangle of the window was drawn on the server.
    void MarkDrawnOnServer(const PixelRect& rect);
    // Puts what changed since the last call onto the window (once it is shown).
    void Present();
    void SetCursorHidden(bool hidden);
    // The window is known to be gone (its end came as an event or as an error about it); it is reported
    // once.
    bool Gone() const { return m_gone; }
    void MarkGone() { m_gone = true; }

    // Hands an event of this window to its owner, as the system would: a key or a mouse button (not the
    // wheel) is a press, pointer motion a move in window coordinates, a request to close or the window's
    // end a request to end the saver.
    Outcome Handle(const XEvent& event);

private:
    X11Window(Display* display, Window window, bool own, const XWindowAttributes& attributes,
              plat::WindowEvents* events, X11ServerPictures* server);
    void MakeSurface(int width, int height);

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    bool m_own;
    plat::WindowEvents* m_events;
    X11ServerPictures* m_server;                 // null: the pixels are kept in memory
    std::optional<soft::SoftSurface> m_readBack; // on the server: its pixels read back, until drawn there
    unsigned long m_copyCount = 0;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<X11Presenter> m_presenter; // in memory; before the surface, which may lie over its image
    soft::SoftSurface m_surface;
    std::vector<PixelRect> m_dirty;
    bool m_shown = false;
    bool m_gone = false;
    Cursor m_blankCursor = 0;
    Atom m_deleteWindow = 0;
};

} // namespace x11
