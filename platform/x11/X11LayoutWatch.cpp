/*
 * Keeps the last known area of a window, in root coordinates, together with the monitors read for
 * it, and notices when either changes. The constructor takes the first reading and selects the
 * events that hint at a change; IsNews picks those out without asking the server for the layout.
 * Follow then reads everything anew and compares, so several events about one change give true
 * once.
 */
#include "X11LayoutWatch.h"

#include "X11Monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace x11 {

namespace {

// Order counts: the same monitors listed in another order are a change.
bool SameMonitors(const std::vector<plat::MonitorInfo>& a, const std::vector<plat::MonitorInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const plat::MonitorInfo& m, const plat::MonitorInfo& n) {
                          return std::memcmp(&m.rect, &n.rect, sizeof m.rect) == 0 &&
                                 m.primary == n.primary && m.dpi == n.dpi;
                      });
}

} // namespace

bool X11LayoutWatch::AreaOf(Display* display, Window window, const XWindowAttributes& attributes,
                            RECT& area) {
    Window child = 0;
    int x = 0;
    int y = 0;
    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the origin is translated to the root.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    area = RECT{x, y, x + attributes.width, y + attributes.height};
    return true;
}

bool X11LayoutWatch::AreaOf(Display* display, Window window, RECT& area) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && AreaOf(display, window, attributes, area);
}

X11LayoutWatch::X11LayoutWatch(Display* display, Window areaWindow, bool ownWindow, const RECT& area)
    : m_display(display), m_areaWindow(areaWindow), m_area(area) {
    m_monitors = X11Monitors::Read(m_display, m_area);
    const Window root = DefaultRootWindow(m_display);
    if (ownWindow)
        XSelectInput(m_display, root, StructureNotifyMask);
    int errorBase = 0;
    // The server assigns extension event numbers at run time, so IsNews needs this base; -1 leaves
    // ConfigureNotify as the only news.
    if (XRRQueryExtension(m_display, &m_randrEventBase, &errorBase))
        XRRSelectInput(m_display, root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        m_randrEventBase = -1;
}

std::vector<plat::MonitorInfo> X11LayoutWatch::Monitors() const {
    return X11Monitors::Read(m_display, m_area);
}

bool X11LayoutWatch::IsNews(XEvent& event) const {
    if (event.type == ConfigureNotify)
        return event.xconfigure.window == m_areaWindow;
    if (m_randrEventBase < 0)
        return false;
    if (event.type == m_randrEventBase + RRScreenChangeNotify) {
        // Xlib's cached screen size stays old until it is given this event.
        XRRUpdateConfiguration(&event);
        return true;
    }
    return event.type == m_randrEventBase + RRNotify;
}

bool X11LayoutWatch::Follow() {
    RECT area = {};
    if (!AreaOf(m_display, m_areaWindow, area))
        return false; // the window is going: its end comes as news of its own
    std::vector<plat::MonitorInfo> monitors = X11Monitors::Read(m_display, area);
    if (std::memcmp(&area, &m_area, sizeof area) == 0 && SameMonitors(monitors, m_monitors))
        return false;
    m_area = area;
    m_monitors = std::move(monitors);
    return true;
}

} // namespace x11
