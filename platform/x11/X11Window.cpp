#include "X11Window.h"

#include "platform/soft/SoftText.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

namespace x11 {

namespace {

// What fills the window until the saver draws: black, the usual window-frame colour.
const COLORREF kWindowFrameColor = RGB(0, 0, 0);
// More dirty rectangles than this in one frame are put as their bounding box.
const size_t kMostRectanglesPerFrame = 256;

void NameWindow(Display* display, Window window, const std::wstring& title) {
    const std::string name = soft::Utf8FromWide(title);
    XStoreName(display, window, name.c_str());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    XClassHint hint;
    char resName[] = "quillow";
    char resClass[] = "Quillow";
    hint.res_name = resName;
    hint.res_class = resClass;
    XSetClassHint(display, window, &hint);
}

// A window manager shows the window over everything, without a frame; without one it simply lies at the
// top-left corner with the screen's size.
void AskForFullScreen(Display* display, Window window) {
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&fullScreen), 1);
}

} // namespace

std::unique_ptr<X11Window> X11Window::Create(Display* display, const RECT& area, const std::wstring& title,
                                             plat::WindowEvents* events, X11ServerPictures* server) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes set = {};
    // No background: until the first picture is put, the window keeps showing what lay under it, which is
    // what the saver's first picture shows too.
    set.background_pixmap = None;
    set.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask;
    const unsigned width = static_cast<unsigned>(area.right - area.left);
    const unsigned height = static_cast<unsigned>(area.bottom - area.top);
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), area.left, area.top, width, height, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &set);
    if (!window)
        return nullptr;
    NameWindow(display, window, title);
    AskForFullScreen(display, window);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        XDestroyWindow(display, window);
        return nullptr;
    }
    std::unique_ptr<X11Window> made(new X11Window(display, window, true, attributes, events, server));
    made->m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &made->m_deleteWindow, 1);
    return made;
}

std::unique_ptr<X11Window> X11Window::Adopt(Display* display, Window window, plat::WindowEvents* events,
                                            X11ServerPictures* server) {
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    return std::unique_ptr<X11Window>(new X11Window(display, window, false, attributes, events, server));
}

X11Window::X11Window(Display* display, Window window, bool own, const XWindowAttributes& attributes,
                     plat::WindowEvents* events, X11ServerPictures* server)
    : m_display(display), m_window(window), m_visual(attributes.visual), m_depth(attributes.depth),
      m_own(own), m_events(events), m_server(server), m_surface(0, 0, false) {
    MakeSurface(attributes.width, attributes.height);
}

void X11Window::MakeSurface(int width, int height) {
    m_width = width;
    m_height = height;
    if (m_server) {
        m_readBack.reset();
        return;
    }
    // The surface may lie over the old image: it goes first, then the image.
    m_surface = soft::SoftSurface(0, 0, false);
    m_presenter.reset();
    m_presenter.reset(new X11Presenter(m_display, m_window, m_visual, m_depth, width, height));
    m_surface = m_presenter->MakeSurface(width, height);
    m_surface.Fill(kWindowFrameColor);
}

soft::SoftSurface& X11Window::Surface() {
    if (!m_server) {
        m_presenter->BeforeDrawing();
        return m_surface;
    }
    if (!m_readBack) {
        m_readBack.emplace(m_width, m_height, false);
        m_server->Download(m_window, *m_readBack);
    }
    return *m_readBack;
}

X11Window::~X11Window() {
    m_presenter.reset();
    if (m_own) {
        XDestroyWindow(m_display, m_window);
        if (m_blankCursor)
            XFreeCursor(m_display, m_blankCursor);
    } else {
        XSelectInput(m_display, m_window, NoEventMask);
    }
    XFlush(m_display);
}

void X11Window::Show() {
    if (m_own)
        XMapRaised(m_display, m_window);
    m_shown = true;
    // Drawn on the server, the window shows what its owner draws from now on (a window of its own asks
    // for it with the exposure of its mapping).
    if (!m_server)
        m_dirty.push_back(PixelRect{0, 0, m_width, m_height});
}

void X11Window::Resize(int x, int y, int width, int height) {
    if (m_own)
        XMoveResizeWindow(m_display, m_window, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    if (width == m_width && height == m_height)
        return;
    MakeSurface(width, height);
    if (!m_server)
        m_dirty.assign(1, PixelRect{0, 0, width, height});
}

void X11Window::MarkDrawn(const PixelRect& rect) {
    if (!m_server) {
        m_dirty.push_back(rect);
        return;
    }
    // Drawn in memory on what was read back: it goes back at once.
    if (m_readBack) {
        m_server->UploadPart(*m_readBack, m_window, rect);
        ++m_copyCount;
    }
}

void X11Window::MarkDrawnOnServer(const PixelRect&) {
    m_readBack.reset(); // out of date: read back again when needed
    ++m_copyCount;
}

void X11Window::Present() {
    if (!m_presenter || !m_shown || m_dirty.empty())
        return;
    if (m_dirty.size() > kMostRectanglesPerFrame) {
        PixelRect box = m_dirty.front();
        for (const PixelRect& r : m_dirty)
            box = box.Union(r);
        m_dirty.assign(1, box);
    }
    m_presenter->Present(m_surface, m_dirty);
    m_dirty.clear();
}

void X11Window::SetCursorHidden(bool hidden) {
    // A window of someone else keeps the cursor its owner gave it.
    if (!m_own)
        return;
    if (!hidden) {
        XUndefineCursor(m_display, m_window);
        return;
    }
    if (!m_blankCursor) {
        const char noBits[1] = {0};
        Pixmap empty = XCreateBitmapFromData(m_display, m_window, noBits, 1, 1);
        XColor black = {};
        m_blankCursor = XCreatePixmapCursor(m_display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(m_display, empty);
    }
    XDefineCursor(m_display, m_window, m_blankCursor);
}

X11Window::Outcome X11Window::Handle(const XEvent& event) {
    switch (event.type) {
    case KeyPress:
        m_events->OnKeyDown();
        return Outcome::Handled;
    case ButtonPress:
        // Buttons 4 to 7 are the wheel, which turns rather than presses.
        if (event.xbutton.button >= 4 && event.xbutton.button <= 7)
            return Outcome::Ignored;
        m_events->OnMouseDown();
        return Outcome::Handled;
    case MotionNotify:
        m_events->OnMouseMove(event.xmotion.x, event.xmotion.y);
        return Outcome::Handled;
    case Expose:
        if (m_server) {
            // The last of a run of exposures asks for one repaint of the whole.
            if (event.xexpose.count == 0)
                m_events->OnPaint();
            return Outcome::Handled;
        }
        m_dirty.push_back(PixelRect{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                    event.xexpose.y + event.xexpose.height});
        return Outcome::Handled;
    case ClientMessage:
        if (m_own && static_cast<Atom>(event.xclient.data.l[0]) == m_deleteWindow)
            return Outcome::EndRequested;
        return Outcome::Ignored;
    case DestroyNotify:
        if (event.xdestroywindow.window != m_window || m_gone)
            return Outcome::Ignored;
        m_gone = true;
        return Outcome::EndRequested;
    default:
        return Outcome::Ignored;
    }
}

} // namespace x11
