// The area the saver covers and the monitors in it, and the news that either may have changed: the size of
// the window that sets the area (the window drawn on, or the root window under a window of the saver's
// own; XScreenSaver resizes its windows to follow the screen), and RandR's changes of the screen, its
// crtcs and outputs.
#pragma once

#include "platform/Windowing.h"

#include <X11/Xlib.h>

#include <vector>

namespace x11 {

class X11LayoutWatch {
public:
    // The window's area in root coordinates, from its attributes; false when it has none (it is gone).
    static bool AreaOf(Display* display, Window window, const XWindowAttributes& attributes, RECT& area);
    static bool AreaOf(Display* display, Window window, RECT& area);

    // Listens for news from now on. areaWindow: the window that sets the area, of which the saver's own
    // window is not told (it selects its own events), so the watch selects them where it is the root window
    // under a window of the saver's own.
    X11LayoutWatch(Display* display, Window areaWindow, bool ownWindow, const RECT& area);
    X11LayoutWatch(const X11LayoutWatch&) = delete;
    X11LayoutWatch& operator=(const X11LayoutWatch&) = delete;

    const RECT& Area() const { return m_area; }
    // The monitors within the area as the server tells them now, the primary one first.
    std::vector<plat::MonitorInfo> Monitors() const;
    // Whether the event may mean a new area or a new monitor list.
    bool IsNews(XEvent& event) const;
    // Reads the area and the monitors again; true when either changed.
    bool Follow();

private:
    Display* m_display;
    Window m_areaWindow;
    RECT m_area;
    std::vector<plat::MonitorInfo> m_monitors; // as last read, for telling news from no news
    int m_randrEventBase = -1;                 // -1: the server has no RandR
};

} // namespace x11
