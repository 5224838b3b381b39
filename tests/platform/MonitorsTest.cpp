// The monitor layout the scene builds on, the same against the real system and against the simulation.
#include "TestSupport.h"
#include "platform/Windowing.h"

#ifndef _WIN32
#include "platform/sim/Sim.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The layout the scene builds on: the primary monitor first, at the origin and as large as the screen,
// every monitor inside the virtual screen, and a DPI for each.
void ExpectTheLayoutTheSceneBuildsOn() {
    const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
    const RECT screen = plat::VirtualScreenRect();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_EQ(monitors.front().rect.left, 0);
    EXPECT_EQ(monitors.front().rect.top, 0);
    EXPECT_EQ(monitors.front().rect.right, plat::ScreenWidth());
    EXPECT_EQ(monitors.front().rect.bottom, plat::ScreenHeight());
    for (size_t i = 0; i < monitors.size(); ++i) {
        SCOPED_TRACE(i);
        const RECT& r = monitors[i].rect;
        EXPECT_EQ(monitors[i].primary, i == 0);
        EXPECT_LT(r.left, r.right);
        EXPECT_LT(r.top, r.bottom);
        EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                    r.bottom <= screen.bottom);
        EXPECT_GE(monitors[i].dpi, 96u / 2);
    }
}

} // namespace

// Under wine: the system's own layout. Natively: layouts that put the primary anywhere in the list and the
// others on every side of it, at several DPIs, each listed whole and in the system's order.
TEST(Monitors, MonitorsListThePrimaryFirstInsideTheVirtualScreen) {
#ifdef _WIN32
    ExpectTheLayoutTheSceneBuildsOn();
#else
    auto monitor = [](LONG left, LONG top, LONG width, LONG height, bool primary, UINT dpi) {
        return plat::MonitorInfo{RECT{left, top, left + width, top + height}, primary, dpi};
    };
    struct Layout {
        const char* name;
        std::vector<plat::MonitorInfo> given;
        RECT virtualScreen;
    };
    // clang-format off
    const std::vector<Layout> layouts = {
        {"the simulation's default", {}, RECT{0, 0, 64, 48}},
        {"one monitor", {monitor(0, 0, 320, 200, true, 96)}, RECT{0, 0, 320, 200}},
        {"primary listed second, the other to its left",
         {monitor(-200, 20, 200, 150, false, 144), monitor(0, 0, 320, 200, true, 96)}, RECT{-200, 0, 320, 200}},
        {"one above, one below, one right",
         {monitor(0, 0, 300, 200, true, 120), monitor(-40, -180, 240, 180, false, 96),
          monitor(10, 200, 280, 160, false, 192), monitor(300, 50, 100, 80, false, 72)},
         RECT{-40, -180, 400, 360}},
    };
    // clang-format on
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        sim::Reset(64, 48);
        if (!layout.given.empty())
            sim::SetMonitors(layout.given);
        ExpectTheLayoutTheSceneBuildsOn();
        const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
        EXPECT_EQ(monitors.size(), std::max<size_t>(layout.given.size(), 1));
        const RECT screen = plat::VirtualScreenRect();
        EXPECT_TRUE(screen.left == layout.virtualScreen.left && screen.top == layout.virtualScreen.top &&
                    screen.right == layout.virtualScreen.right &&
                    screen.bottom == layout.virtualScreen.bottom);
        // Every monitor given is listed once, with its DPI.
        for (const plat::MonitorInfo& m : layout.given) {
            const auto listed =
                std::count_if(monitors.begin(), monitors.end(), [&m](const plat::MonitorInfo& l) {
                    return l.rect.left == m.rect.left && l.rect.top == m.rect.top &&
                           l.rect.right == m.rect.right && l.rect.bottom == m.rect.bottom && l.dpi == m.dpi &&
                           l.primary == m.primary;
                });
            EXPECT_EQ(listed, 1) << m.rect.left << "," << m.rect.top;
        }
    }
    sim::Reset();
#endif
}
