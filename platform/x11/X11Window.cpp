/*
 * Makes or takes over an X window and handles what its two kinds share: showing, resizing, the
 * cursor, input and the end. Create and Adopt both go through Make, which picks the kind by
 * whether server pictures were given. From then on m_own decides what may be done to the window:
 * one made here is mapped, moved and destroyed, while an adopted one is merely drawn on and
 * listened to. Handle turns X events into calls on the owner's events object, and the hooks
 * OnShow, OnResize and OnExpose leave the pixels to the derived class.
 */
#include "X11Window.h"

#include "X11MemoryWindow.h"
#include "X11ServerWindow.h"

#include "platform/soft/SoftText.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>

namespace x11 {

namespace {

void NameWindow(Display* display, Window window, const std::wstring& title) {
    const std::string name = soft::Utf8FromWide(title);
    XStoreName(display, window, name.c_str());
    // XStoreName sets the older name property, which isn't meant for UTF-8; this one carries the
    // title as UTF-8 for window managers that know it. Its length is given in bytes, without a
    // terminator.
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
    // Setting the property directly works because the window isn't mapped yet: a window manager
    // reads it when the window is mapped, and a later change would have to be asked for by a
    // message to the root window. Format 32 makes Xlib read an array of longs, which fits Atom
    // even where a long has 64 bits.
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
    // The size the window starts with comes from this answer, not from the area asked for. When it
    // fails, the half-made window is destroyed here, as no X11Window owns it yet.
    if (!XGetWindowAttributes(display, window, &attributes)) {
        XDestroyWindow(display, window);
        return nullptr;
    }
    std::unique_ptr<X11Window> made = Make(display, window, true, attributes, events, server);
    // Kept for Handle, which recognises a close request by it. Without announcing the protocol, a
    // window manager may simply cut the connection when the user closes the window.
    made->m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &made->m_deleteWindow, 1);
    return made;
}

std::unique_ptr<X11Window> X11Window::Adopt(Display* display, Window window, plat::WindowEvents* events,
                                            X11ServerPictures* server) {
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    // Key and pointer events are left out. X also lets just one client at a time select button
    // presses on a window, so asking for them here could fail with an error.
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    return Make(display, window, false, attributes, events, server);
}

std::unique_ptr<X11Window> X11Window::Make(Display* display, Window window, bool own,
                                           const XWindowAttributes& attributes, plat::WindowEvents* events,
                                           X11ServerPictures* server) {
    if (server)
        return std::unique_ptr<X11Window>(
            new X11ServerWindow(display, window, own, attributes, events, *server));
    return std::unique_ptr<X11Window>(new X11MemoryWindow(display, window, own, attributes, events));
}

X11Window::X11Window(Display* display, Window window, bool own, const XWindowAttributes& attributes,
                     plat::WindowEvents* events)
    : m_display(display), m_window(window), m_own(own), m_events(events), m_width(attributes.width),
      m_height(attributes.height) {}

X11Window::~X11Window() {
    if (m_own) {
        XDestroyWindow(m_display, m_window);
        if (m_blankCursor)
            XFreeCursor(m_display, m_blankCursor);
    } else {
        // The window lives on with its owner, so it is only told to send this client no more
        // events.
        XSelectInput(m_display, m_window, NoEventMask);
    }
    // The requests above would otherwise sit in Xlib's buffer until something else sends them.
    XFlush(m_display);
}

void X11Window::Show() {
    if (m_own)
        XMapRaised(m_display, m_window);
    // Set before the hook, so that IsShown() is already true inside OnShow.
    m_shown = true;
    OnShow();
}

// An adopted window isn't moved or resized on the server; just the recorded size follows. A window
// of its own that goes from (0, 0) to (1920, 0) at the same size is moved, but OnResize isn't
// called and its pixels stay valid.
void X11Window::Resize(int x, int y, int width, int height) {
    if (m_own)
        XMoveResizeWindow(m_display, m_window, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    if (width == m_width && height == m_height)
        return;
    // Stored before the hook, which reads the new size through Width() and Height().
    m_width = width;
    m_height = height;
    OnResize();
}

void X11Window::SetCursorHidden(bool hidden) {
    // A window of someone else keeps the cursor its owner gave it.
    if (!m_own)
        return;
    if (!hidden) {
        XUndefineCursor(m_display, m_window);
        return;
    }
    // Made at the first hiding and reused until the destructor frees it. The one-pixel bitmap
    // serves as both shape and mask, and a mask of zero paints nothing. The bitmap can be freed at
    // once, since the cursor doesn't depend on it afterwards.
    if (!m_blankCursor) {
        const char noBits[1] = {0};
        Pixmap empty = XCreateBitmapFromData(m_display, m_window, noBits, 1, 1);
        XColor black = {};
        m_blankCursor = XCreatePixmapCursor(m_display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(m_display, empty);
    }
    XDefineCursor(m_display, m_window, m_blankCursor);
}

// The owner's handlers may destroy this very window, so each case returns right after its call
// without touching a member again.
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
        OnExpose(event.xexpose);
        return Outcome::Handled;
    case ClientMessage:
        // The test for m_own matters: in an adopted window m_deleteWindow stays 0, and a message
        // whose first value is 0 would otherwise count as a request to close.
        if (m_own && static_cast<Atom>(event.xclient.data.l[0]) == m_deleteWindow)
            return Outcome::EndRequested;
        return Outcome::Ignored;
    case DestroyNotify:
        // m_gone may already be set by MarkGone, when the loss was first noticed through an error;
        // the end is then not reported a second time.
        if (event.xdestroywindow.window != m_window || m_gone)
            return Outcome::Ignored;
        m_gone = true;
        return Outcome::EndRequested;
    default:
        return Outcome::Ignored;
    }
}

} // namespace x11
