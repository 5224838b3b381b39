// Which scenes a layout of monitors shows for each choice of monitors, where, with which pictures, and where
// their logos stand: the decision alone, without a scene.
#include "scene/ScenePlan.h"
#include "SceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using scenetest::Monitor;
using scenetest::SameRect;

// Runs each layout and choice through PlanScenes and compares the whole plan: the scenes in order,
// then the monitors left blank. The table holds plain rectangles and numbers, so a new layout
// needs only a row, and no window or sprite is created.
TEST(ScenePlan, ScenesForEachChoiceOfMonitors) {
    struct Case {
        const char* name;
        std::vector<plat::MonitorInfo> monitors;
        MonitorChoice choice;
        // Each entry lists rect, dpi, logoRight and logoBottom. The rect is in desktop
        // coordinates, but the logo corner counts from the scene's own top left: a scene from x
        // -200 to 220 with its logo at the right edge has logoRight 420.
        std::vector<ScenePlace> scenes;
        std::vector<RECT> blank;
    };
    // Spanned, the bounding corner is (440, 180). The second monitor's corner (440, 130) is 50
    // away and the first's (240, 180) is 200 away, so the logo goes to 440, 130.
    const std::vector<plat::MonitorInfo> sideBySide = {Monitor(0, 0, 240, 180, true),
                                                       Monitor(240, 0, 200, 130, false, 192)};
    // Here the bounding corner (220, 180) is 20 below the primary's corner and 220 right of the
    // other's, so logoBottom is 160 although the scene is 180 high. The span takes the primary's
    // 144 dpi.
    const std::vector<plat::MonitorInfo> leftAndLower = {Monitor(0, 0, 220, 160, true, 144),
                                                         Monitor(-200, 30, 200, 150)};
    const std::vector<plat::MonitorInfo> stacked = {Monitor(0, 0, 220, 160, true),
                                                    Monitor(-20, 160, 260, 170)};
    // The corner (300, 300) lies beyond both monitors: nearer the lower one's corner (300, 290) than the
    // other's (200, 100).
    const std::vector<plat::MonitorInfo> diagonal = {Monitor(0, 0, 200, 100, true),
                                                     Monitor(200, 100, 100, 190)};
    const Case cases[] = {
        {"each, side by side",
         sideBySide,
         MonitorChoice::Each,
         {{RECT{0, 0, 240, 180}, 96, 240, 180}, {RECT{240, 0, 440, 130}, 192, 200, 130}},
         {}},
        {"main, side by side",
         sideBySide,
         MonitorChoice::Main,
         {{RECT{0, 0, 240, 180}, 96, 240, 180}},
         {RECT{240, 0, 440, 130}}},
        {"span, side by side: the corner nobody shows, the lower monitor's nearer",
         sideBySide,
         MonitorChoice::Span,
         {{RECT{0, 0, 440, 180}, 96, 440, 130}},
         {}},
        {"main, the other left",
         leftAndLower,
         MonitorChoice::Main,
         {{RECT{0, 0, 220, 160}, 144, 220, 160}},
         {RECT{-200, 30, 0, 180}}},
        {"span, the other left: the primary's corner nearer",
         leftAndLower,
         MonitorChoice::Span,
         {{RECT{-200, 0, 220, 180}, 144, 420, 160}},
         {}},
        {"span, stacked: the lower monitor shows the corner",
         stacked,
         MonitorChoice::Span,
         {{RECT{-20, 0, 240, 330}, 96, 260, 330}},
         {}},
        {"span, diagonal", diagonal, MonitorChoice::Span, {{RECT{0, 0, 300, 290}, 96, 300, 290}}, {}},
        {"each, one monitor",
         {Monitor(0, 0, 240, 180, true)},
         MonitorChoice::Each,
         {{RECT{0, 0, 240, 180}, 96, 240, 180}},
         {}},
        {"span, one monitor",
         {Monitor(0, 0, 240, 180, true)},
         MonitorChoice::Span,
         {{RECT{0, 0, 240, 180}, 96, 240, 180}},
         {}},
        {"no monitors", {}, MonitorChoice::Span, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The union starts from an empty rectangle at the origin, which adds nothing because the
        // primary monitor of each layout begins at (0, 0). Without monitors it stays empty.
        RECT bounds = {};
        for (const plat::MonitorInfo& m : c.monitors)
            bounds = RECT{std::min(bounds.left, m.rect.left), std::min(bounds.top, m.rect.top),
                          std::max(bounds.right, m.rect.right), std::max(bounds.bottom, m.rect.bottom)};
        const ScenePlan plan = PlanScenes(ScreenLayout(c.monitors, bounds), c.choice);
        // An assertion, since the loop below indexes both lists; a wrong count ends the test, and
        // later rows do not run.
        ASSERT_EQ(plan.scenes.size(), c.scenes.size());
        for (size_t i = 0; i < c.scenes.size(); ++i) {
            EXPECT_TRUE(SameRect(plan.scenes[i].rect, c.scenes[i].rect)) << i;
            EXPECT_EQ(plan.scenes[i].dpi, c.scenes[i].dpi) << i;
            EXPECT_EQ(plan.scenes[i].logoRight, c.scenes[i].logoRight) << i;
            EXPECT_EQ(plan.scenes[i].logoBottom, c.scenes[i].logoBottom) << i;
        }
        ASSERT_EQ(plan.blank.size(), c.blank.size());
        for (size_t i = 0; i < c.blank.size(); ++i)
            EXPECT_TRUE(SameRect(plan.blank[i], c.blank[i])) << i;
    }
}
