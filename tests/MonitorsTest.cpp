// The monitor layout the scene builds on, the same against the real system and against the simulation.
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// The layout the scene builds on: the primary monitor first, at the origin and as large as the screen,
// every monitor inside the virtual screen, and a DPI for each.
TEST(Monitors, MonitorsListThePrimaryFirstInsideTheVirtualScreen) {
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
