/*
 * Builds the list of monitors for a drawing area: Xinerama is asked first, RandR only when that
 * yields nothing, and each rectangle is then cut to the area. Both sources fill in the default
 * DPI, which Read replaces with the one value it gets from the X resources. The list Read returns
 * is never empty, and its first entry alone is primary.
 */
#include "X11Monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace x11 {

namespace {

const UINT kDefaultDpi = 96;

// RECT holds edges, not sizes, and right and bottom lie one past the last pixel: x 1920 with width
// 1280 gives left 1920 and right 3200.
RECT Rect(long x, long y, long width, long height) {
    return RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                static_cast<LONG>(y + height)};
}

} // namespace

std::vector<plat::MonitorInfo> X11Monitors::Read(Display* display, const RECT& area) {
    std::vector<plat::MonitorInfo> found = FromXinerama(display);
    if (found.empty())
        found = FromRandR(display);
    const UINT dpi = Dpi(display);
    std::vector<plat::MonitorInfo> monitors;
    for (plat::MonitorInfo monitor : found) {
        RECT& r = monitor.rect;
        // The cut keeps root coordinates: a monitor from 1920 to 3840 in an area from 0 to 2560
        // becomes 1920 to 2560. In an area that ends at 1920 it becomes 1920 to 1920, which the
        // next test drops.
        r = RECT{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                 std::min(r.bottom, area.bottom)};
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        monitor.dpi = dpi;
        monitors.push_back(monitor);
    }
    if (monitors.empty())
        return {plat::MonitorInfo{area, true, dpi}};
    // Stable, so that the other monitors keep the order the system gave them.
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const plat::MonitorInfo& m) { return m.primary; });
    // Exactly one primary: the first, where the system names none (or lost it to the cut).
    for (size_t i = 0; i < monitors.size(); ++i)
        monitors[i].primary = i == 0;
    return monitors;
}

UINT X11Monitors::Dpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources)
        return kDefaultDpi;
    const std::string text = resources;
    const std::string key = "Xft.dpi:";
    size_t at = text.find(key);
    // Only at the start of a line.
    while (at != std::string::npos && at > 0 && text[at - 1] != '\n')
        at = text.find(key, at + 1);
    if (at == std::string::npos)
        return kDefaultDpi;
    // strtod skips the blanks after the colon and stops at the first character that is not part of
    // the number, so the lines that follow do no harm.
    const double dpi = std::strtod(text.c_str() + at + key.size(), nullptr);
    // Text without a number reads as 0 and so falls back to 96, like every value outside 48 to
    // 960. Others are rounded: 119.6 gives 120.
    return dpi >= 48 && dpi <= 960 ? static_cast<UINT>(dpi + 0.5) : kDefaultDpi;
}

std::vector<plat::MonitorInfo> X11Monitors::FromXinerama(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    std::vector<plat::MonitorInfo> monitors;
    if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display))
        return monitors;
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    // Xinerama knows no primary monitor; its first head is the one the server treats as such.
    for (int i = 0; screens && i < count; ++i)
        monitors.push_back(
            plat::MonitorInfo{Rect(screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height),
                              i == 0, kDefaultDpi});
    if (screens)
        XFree(screens);
    return monitors;
}

std::vector<plat::MonitorInfo> X11Monitors::FromRandR(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    std::vector<plat::MonitorInfo> monitors;
    // Monitor lists came with RandR 1.5.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105)
        return monitors;
    int count = 0;
    // True asks for active monitors only.
    XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; list && i < count; ++i)
        monitors.push_back(plat::MonitorInfo{Rect(list[i].x, list[i].y, list[i].width, list[i].height),
                                             list[i].primary != 0, kDefaultDpi});
    if (list)
        XRRFreeMonitors(list);
    return monitors;
}

} // namespace x11
