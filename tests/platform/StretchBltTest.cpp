// Scaled copies, as the previews shrink the scene drawn large. Every expectation holds for the simulation
// and for the real system alike. (How halftone mixes pixels of different colours differs between systems:
// wine 8 keeps one of them where Windows averages; the software side averages, tested on its own.)
#include "TestSupport.h"
#include "platform/Drawing.h"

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

TEST_F(StretchBltTest, EnlargingWithoutHalftoneRepeatsEachPixel) {
    Surface source(2, 2);
    Surface dest(4, 4);
    source.Fill({R, G, B, W});
    plat::SetStretchBltMode(dest.dc, COLORONCOLOR);
    ASSERT_TRUE(plat::StretchBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PixelsAre(dest, kBlocks));
}
