/*
 * Keeps the monitors and their bounding rectangle as read together, shifts rectangles into window
 * coordinates and compares two layouts.
 */
#include "scene/ScreenLayout.h"

#include <utility>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

ScreenLayout::ScreenLayout(std::vector<plat::MonitorInfo> monitors, const RECT& virtualScreen)
    : m_monitors(std::move(monitors)), m_virtualScreen(virtualScreen) {}

ScreenLayout ScreenLayout::Current() {
    return ScreenLayout(plat::Monitors(), plat::VirtualScreenRect());
}

// With a virtual screen that starts at -1920, a monitor whose left edge is 0 lands at 1920 in the
// window.
RECT ScreenLayout::InWindow(const RECT& rect) const {
    return RECT{rect.left - m_virtualScreen.left, rect.top - m_virtualScreen.top,
                rect.right - m_virtualScreen.left, rect.bottom - m_virtualScreen.top};
}

bool ScreenLayout::operator==(const ScreenLayout& other) const {
    // Equal counts are settled first, so the loop can index both lists with one bound.
    if (!SameRect(m_virtualScreen, other.m_virtualScreen) || m_monitors.size() != other.m_monitors.size())
        return false;
    for (size_t i = 0; i < m_monitors.size(); ++i) {
        const plat::MonitorInfo& a = m_monitors[i];
        const plat::MonitorInfo& b = other.m_monitors[i];
        if (!SameRect(a.rect, b.rect) || a.primary != b.primary || a.dpi != b.dpi)
            return false;
    }
    return true;
}
