// Scaled copies, as the previews shrink the scene drawn large: halftone averages the pixels each
// destination pixel covers, COLORONCOLOR keeps one of them. Every expectation holds for the simulation and
// for the real system alike.
#include "tests/TestSupport.h"

#include <cstdlib>
#include <vector>

using testsupport::PixelsAre;
using testsupport::PlatformTest;
using testsupport::Surface;

namespace {

const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;
const COLORREF R = RGB(200, 30, 40);
const COLORREF G = RGB(20, 160, 90);

// Four blocks of 2 x 2 pixels, one colour each.
const std::vector<COLORREF> kBlocks = {
    R, R, G, G, //
    R, R, G, G, //
    B, B, W, W, //
    B, B, W, W, //
};

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

class StretchBltTest : public PlatformTest {};

TEST_F(StretchBltTest, ShrinkingBlocksOfOneColourKeepsTheirColourInEitherMode) {
    for (int mode : {HALFTONE, COLORONCOLOR}) {
        SCOPED_TRACE(mode);
        Surface source(4, 4);
        Surface dest(2, 2);
        source.Fill(kBlocks);
        plat::SetStretchBltMode(dest.dc, mode);
        ASSERT_TRUE(plat::StretchBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, 4, 4, SRCCOPY));
        EXPECT_TRUE(PixelsAre(dest, {R, G, B, W}));
    }
}

TEST_F(StretchBltTest, HalftoneAveragesACheckerToGrey) {
    Surface source(2, 2);
    Surface dest(1, 1);
    source.Fill({W, B, B, W});
    EXPECT_NE(plat::SetStretchBltMode(dest.dc, HALFTONE), 0);
    ASSERT_TRUE(plat::StretchBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, 2, 2, SRCCOPY));
    const COLORREF grey = dest.Pixels()[0];
    EXPECT_TRUE(Near(grey, RGB(128, 128, 128), 4)) << std::hex << grey;
}

TEST_F(StretchBltTest, EnlargingWithoutHalftoneRepeatsEachPixel) {
    Surface source(2, 2);
    Surface dest(4, 4);
    source.Fill({R, G, B, W});
    plat::SetStretchBltMode(dest.dc, COLORONCOLOR);
    ASSERT_TRUE(plat::StretchBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PixelsAre(dest, kBlocks));
}
