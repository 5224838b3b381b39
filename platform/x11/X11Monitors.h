// The monitors of an X screen, from Xinerama where it is active, else from RandR's monitor list, else the
// whole screen as one. Only the parts of the monitors that lie in the saver's drawing area count.
#pragma once

#include "platform/Windowing.h"

#include <X11/Xlib.h>

#include <vector>

namespace x11 {

class X11Monitors {
public:
    // The monitors that overlap the area (root coordinates), each cut to the area, the primary one first.
    // The whole area as one primary monitor when none overlaps or none is known.
    static std::vector<plat::MonitorInfo> Read(Display* display, const RECT& area);
    // The desktop's scale as the Xft.dpi resource sets it; 96 where it is not set.
    static UINT Dpi(Display* display);

private:
    static std::vector<plat::MonitorInfo> FromXinerama(Display* display);
    static std::vector<plat::MonitorInfo> FromRandR(Display* display);
};

} // namespace x11
