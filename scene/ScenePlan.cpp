#include "scene/ScenePlan.h"
#include "platform/Windowing.h"

#include <algorithm>
#include <cstdint>

namespace {

LONG RectWidth(const RECT& r) {
    return r.right - r.left;
}

LONG RectHeight(const RECT& r) {
    return r.bottom - r.top;
}

// A scene that fills its monitor, the logo in the monitor's own corner.
ScenePlace WholeMonitor(const plat::MonitorInfo& monitor) {
    return ScenePlace{monitor.rect, monitor.dpi, RectWidth(monitor.rect), RectHeight(monitor.rect)};
}

const plat::MonitorInfo& Primary(const std::vector<plat::MonitorInfo>& monitors) {
    for (const plat::MonitorInfo& monitor : monitors)
        if (monitor.primary)
            return monitor;
    return monitors.front();
}

// The squared distance from the point (x, y) to the nearest point of a rectangle (edges included); 0 on it.
int64_t SquaredDistance(LONG x, LONG y, const RECT& r) {
    const int64_t dx = x < r.left ? int64_t{r.left} - x : (x > r.right ? int64_t{x} - r.right : 0);
    const int64_t dy = y < r.top ? int64_t{r.top} - y : (y > r.bottom ? int64_t{y} - r.bottom : 0);
    return dx * dx + dy * dy;
}

// The monitor that shows the point (x, y), or the one nearest it; of equally near ones the first listed.
const plat::MonitorInfo& NearestTo(const std::vector<plat::MonitorInfo>& monitors, LONG x, LONG y) {
    const plat::MonitorInfo* nearest = &monitors.front();
    for (const plat::MonitorInfo& monitor : monitors)
        if (SquaredDistance(x, y, monitor.rect) < SquaredDistance(x, y, nearest->rect))
            nearest = &monitor;
    return *nearest;
}

ScenePlace Spanning(const std::vector<plat::MonitorInfo>& monitors, const RECT& bounds) {
    // Only a monitor whose bottom-right corner is the bounds' own lies at distance 0 from it.
    const RECT& logoMonitor = NearestTo(monitors, bounds.right, bounds.bottom).rect;
    return ScenePlace{bounds, Primary(monitors).dpi, logoMonitor.right - bounds.left,
                      logoMonitor.bottom - bounds.top};
}

} // namespace

ScenePlan PlanScenes(const ScreenLayout& layout, MonitorChoice choice) {
    const std::vector<plat::MonitorInfo>& monitors = layout.Monitors();
    ScenePlan plan;
    if (monitors.empty())
        return plan;
    switch (choice) {
    case MonitorChoice::Main: {
        const plat::MonitorInfo& primary = Primary(monitors);
        plan.scenes.push_back(WholeMonitor(primary));
        for (const plat::MonitorInfo& monitor : monitors)
            if (&monitor != &primary)
                plan.blank.push_back(monitor.rect);
        break;
    }
    case MonitorChoice::Span:
        plan.scenes.push_back(Spanning(monitors, layout.VirtualScreen()));
        break;
    default:
        for (const plat::MonitorInfo& monitor : monitors)
            plan.scenes.push_back(WholeMonitor(monitor));
        break;
    }
    return plan;
}
