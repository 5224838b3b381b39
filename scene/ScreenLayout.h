// The monitors the saver covers and the virtual screen that bounds them, as read at one moment. The saver
// window spans the virtual screen; each monitor's scene sits at the monitor's place in it.
#pragma once

#include "platform/Windowing.h"

#include <vector>

class ScreenLayout {
public:
    ScreenLayout() = default;
    ScreenLayout(std::vector<plat::MonitorInfo> monitors, const RECT& virtualScreen);
    // The layout as the system tells it now.
    static ScreenLayout Current();

    const std::vector<plat::MonitorInfo>& Monitors() const { return m_monitors; }
    const RECT& VirtualScreen() const { return m_virtualScreen; }
    LONG Width() const { return m_virtualScreen.right - m_virtualScreen.left; }
    LONG Height() const { return m_virtualScreen.bottom - m_virtualScreen.top; }
    // A rectangle of the virtual screen in the coordinates of a window that covers the virtual screen.
    RECT InWindow(const RECT& rect) const;

    // Same monitors in the same order, at the same places and scales.
    bool operator==(const ScreenLayout& other) const;
    bool operator!=(const ScreenLayout& other) const { return !(*this == other); }

private:
    std::vector<plat::MonitorInfo> m_monitors;
    RECT m_virtualScreen = {};
};
