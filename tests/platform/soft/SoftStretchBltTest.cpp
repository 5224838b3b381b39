// Scaled copies on the software side: halftone shrinking gives each pixel the mean of the pixels it covers;
// without halftone it takes one of them. (The real system's halftone mixes pixels its own way.)
#include "TestSupport.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

using testsupport::PlatformTest;

class SoftStretchBltTest : public PlatformTest {};

TEST_F(SoftStretchBltTest, HalftoneAveragesWhatItShrinks) {
    // A 2 x 2 checker of black and white shrunk to one pixel: grey with halftone, a corner's colour without.
    struct Case {
        int mode;
        COLORREF expected;
    };
    const Case cases[] = {{HALFTONE, RGB(128, 128, 128)}, {COLORONCOLOR, RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        testsupport::Surface source(2, 2);
        testsupport::Surface dest(1, 1);
        source.Fill({RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)});
        plat::SetStretchBltMode(dest.dc, c.mode);
        ASSERT_TRUE(plat::StretchBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, 2, 2, SRCCOPY));
        EXPECT_EQ(dest.Pixels()[0], c.expected) << c.mode;
    }
}
