// Where each output lies in the saver's window and at which scale: no two outputs share a pixel, each is
// drawn at its own scale (or, across all, at the main one's), the main output's corner is the window's
// origin, and places keep their spacing while the saver runs.
#include "platform/wayland/WaylandLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wayland::OutputGeometry;
using wayland::WaylandLayout;
using wayland::WindowLayout;

struct Case {
    std::string name;
    std::vector<OutputGeometry> outputs;
    bool span;
    int32_t spacing;
    std::vector<PixelRect> places; // expected, in the window
    std::vector<int32_t> scales;
    size_t primary;
    int32_t spacingAfter;
};

TEST(WaylandLayout, PlacesEachOutputWhereNoOtherIs) {
    const std::vector<Case> cases = {
        {"one output",
         {{PixelRect{0, 0, 1920, 1080}, 120}},
         false,
         1,
         {PixelRect{0, 0, 1920, 1080}},
         {120},
         0,
         1},
        {"side by side at one scale",
         {{PixelRect{0, 0, 1280, 720}, 120}, {PixelRect{1280, 0, 2560, 1024}, 120}},
         false,
         1,
         {PixelRect{0, 0, 1280, 720}, PixelRect{1280, 0, 2560, 1024}},
         {120, 120},
         0,
         1},
        // The second output shows 640 x 360 logical at 200%: 1280 x 720 pixels, at twice its place.
        {"the second at 200%",
         {{PixelRect{0, 0, 1280, 720}, 120}, {PixelRect{1280, 0, 1920, 360}, 240}},
         false,
         1,
         {PixelRect{0, 0, 1280, 720}, PixelRect{2560, 0, 3840, 720}},
         {120, 240},
         0,
         2},
        {"150%, rounded half away from zero",
         {{PixelRect{0, 0, 1281, 721}, 180}},
         false,
         1,
         {PixelRect{0, 0, 1922, 1082}},
         {180},
         0,
         2},
        // Stacked, the main one below: the one above lies at negative coordinates.
        {"stacked",
         {{PixelRect{0, -600, 800, 0}, 120}, {PixelRect{0, 0, 800, 600}, 120}},
         false,
         1,
         {PixelRect{0, -600, 800, 0}, PixelRect{0, 0, 800, 600}},
         {120, 120},
         1,
         1},
        // No output at the origin: the first announced is the main one and the window's origin.
        {"no output at the origin",
         {{PixelRect{100, 50, 900, 650}, 120}, {PixelRect{900, 50, 1700, 650}, 120}},
         false,
         1,
         {PixelRect{0, 0, 800, 600}, PixelRect{800, 0, 1600, 600}},
         {120, 120},
         0,
         1},
        // The spacing the places had stays, though no output needs it any more.
        {"the spacing stays",
         {{PixelRect{0, 0, 800, 600}, 120}, {PixelRect{800, 0, 1600, 600}, 120}},
         false,
         2,
         {PixelRect{0, 0, 800, 600}, PixelRect{1600, 0, 2400, 600}},
         {120, 120},
         0,
         2},
        // Across all: logical rectangles at the main output's scale, whatever the others' scales.
        {"span at the main output's 200%",
         {{PixelRect{0, 0, 640, 360}, 240}, {PixelRect{640, 0, 1920, 720}, 120}},
         true,
         1,
         {PixelRect{0, 0, 1280, 720}, PixelRect{1280, 0, 3840, 1440}},
         {240, 240},
         0,
         2},
        // At 150% the shared edge of neighbours stays shared.
        {"span at 150%",
         {{PixelRect{0, 0, 641, 480}, 180}, {PixelRect{641, 0, 1281, 480}, 120}},
         true,
         1,
         {PixelRect{0, 0, 962, 720}, PixelRect{962, 0, 1922, 720}},
         {180, 180},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowLayout layout = WaylandLayout::Arrange(c.outputs, c.span, c.spacing);
        ASSERT_EQ(layout.places.size(), c.places.size());
        PixelRect bounds = c.places.front();
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(layout.places[i].rect, c.places[i]) << "output " << i;
            EXPECT_EQ(layout.places[i].scale, c.scales[i]) << "output " << i;
            EXPECT_EQ(layout.places[i].primary, i == c.primary) << "output " << i;
            bounds = bounds.Union(c.places[i]);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(layout.places[i].rect.Intersects(layout.places[j].rect)) << i << " and " << j;
        }
        EXPECT_EQ(layout.bounds, bounds);
        EXPECT_EQ(layout.spacing, c.spacingAfter);
    }
}

TEST(WaylandLayout, TheDpiFollowsTheScale) {
    EXPECT_EQ(WaylandLayout::Dpi(120), 96u);
    EXPECT_EQ(WaylandLayout::Dpi(150), 120u);
    EXPECT_EQ(WaylandLayout::Dpi(180), 144u);
    EXPECT_EQ(WaylandLayout::Dpi(240), 192u);
}

} // namespace
