// The set of sprite sheets a monitor takes: the one drawn nearest its scale, by ratio.
#include "scene/SpriteSheetSet.h"

#include <gtest/gtest.h>

TEST(ArtScale, AMonitorTakesTheSetNearestItsScale) {
    struct Case {
        UINT dpi;
        int scale;
    };
    const Case cases[] = {{96, 100},  {72, 100},  {0, 100},   {120, 150}, {144, 150},
                          {168, 200}, {192, 200}, {240, 200}, {384, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(SpriteSheetSet::NearestScale(c.dpi), c.scale) << c.dpi << " DPI";
}
