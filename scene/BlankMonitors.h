// The monitors that show no scene when the user keeps the saver to the main monitor: plain black, painted
// whenever the scenes are painted whole, and never touched by a frame. The black comes from a strip no
// taller than a few rows, copied down each monitor, so that a blank monitor costs little memory.
#pragma once

#include "engine/cBitmap.h"
#include "platform/Drawing.h"

#include <memory>
#include <vector>

class BlankMonitors {
public:
    BlankMonitors() = default;
    BlankMonitors(const BlankMonitors&) = delete;
    BlankMonitors& operator=(const BlankMonitors&) = delete;

    // The monitors' rectangles in the saver window; an empty list blanks nothing and holds no surface.
    void Create(const std::vector<RECT>& rectsInWindow);
    // Every blank monitor black, within its own rectangle only.
    void Paint(HDC hWindowDC) const;

private:
    std::vector<RECT> m_Rects;
    std::unique_ptr<cBitmap> m_Black; // as wide as the widest blank monitor; none without one
};
