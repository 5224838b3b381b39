// One window the saver draws on: a top-level window of its own, or a window it was handed (the root
// window, or the one XScreenSaver made for it). Drawing goes into a software surface of the window's size
// (where it can be, the very image the presenter puts); the rectangles that changed are put onto the X
// window when the program next handles its events. Owns the presenter, the surface and, for a window of its
// own, the window and its blank cursor.
#pragma once

#include "X11Presenter.h"

#include "platform/Windowing.h"
#include "platform/soft/SoftRaster.h"
#include "platform/soft/SoftSurface.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace x11 {

class X11Window {
public:
    // What an X event means for the saver.
    enum class Outcome { Handled, Ignored, EndRequested };

    // A new top-level window over the rectangle (root coordinates), hidden until Show. Null on failure.
    static std::unique_ptr<X11Window> Create(Display* display, const RECT& area, const std::wstring& title,
                                             plat::WindowEvents* events);
    // A window made by someone else; the saver draws on it and never unmaps or destroys it. It takes no
    // input: XScreenSaver handles the input over its windows itself. Null when there is no such window.
    static std::unique_ptr<X11Window> Adopt(Display* display, Window window, plat::WindowEvents* events);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    Window Id() const { return m_window; }
    bool IsOwn() const { return m_own; }
    plat::WindowEvents* Events() const { return m_events; }
    // The surface to draw on or read, once the server is done with what was put from it.
    soft::SoftSurface& Surface() {
        m_presenter->BeforeDrawing();
        return m_surface;
    }
    bool UsesSharedMemory() const { return m_presenter && m_presenter->UsesSharedMemory(); }
    unsigned long PutCount() const { return m_presenter ? m_presenter->PutCount() : 0; }

    void Show();
    // The window takes the new size (and, for a window of its own, the new place, in root coordinates): the
    // surface and the presenter's image of the old size are freed, a black surface of the new size takes
    // their place, and the whole window is put again. The same size changes nothing.
    void Resize(int x, int y, int width, int height);
    void MarkDrawn(const PixelRect& rect);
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
              plat::WindowEvents* events);
    void MakeSurface(int width, int height);

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    bool m_own;
    plat::WindowEvents* m_events;
    std::unique_ptr<X11Presenter> m_presenter; // before the surface, which may lie over its image
    soft::SoftSurface m_surface;
    std::vector<PixelRect> m_dirty;
    bool m_shown = false;
    bool m_gone = false;
    Cursor m_blankCursor = 0;
    Atom m_deleteWindow = 0;
};

} // namespace x11
