// The drawing operations the engine relies on: the five raster operations between colour and monochrome
// surfaces, clipping, pixels, and the formats of the bitmaps the system makes. Every expectation holds
// for the simulation and for the real system alike.
#include "TestSupport.h"
#include "platform/Drawing.h"

#include <climits>
#include <map>
#include <string>
#include <vector>

using testsupport::PixelsAre;
using testsupport::PlatformTest;
using testsupport::Surface;

namespace {

const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;

// Pictures drawn as text, one string per row: each letter stands for a colour.
const std::map<char, COLORREF> kLetters = {
    {'a', 0x0000FF}, {'b', 0x00FF00}, {'c', 0xFF0000}, {'d', 0x00FFFF}, {'e', 0xFF00FF}, {'f', 0xFFFF00},
    {'g', 0x123456}, {'h', 0x654321}, {'i', 0xABCDEF}, {'.', 0x808080}, {'W', W},        {'B', B},
};

// Joins the rows into one list, top row first: {"ab", "cd"} gives the colours of a, b, c, d. Row
// lengths are not checked, and a letter that kLetters lacks makes at() throw std::out_of_range.
std::vector<COLORREF> Picture(const std::vector<std::string>& rows) {
    std::vector<COLORREF> pixels;
    for (const std::string& row : rows)
        for (char letter : row)
            pixels.push_back(kLetters.at(letter));
    return pixels;
}

} // namespace

class RasterOps : public PlatformTest {};

TEST_F(RasterOps, ColourToColourAppliesEachOperationToTheRgbBits) {
    // Each column pairs with the same column of dest. In the second, 0x123456 meets 0x3C5A96: OR
    // gives 0x3E7ED6, AND 0x101016 and XOR 0x2E6EC0. The fifth and sixth set black against white
    // both ways round.
    const std::vector<COLORREF> source = {0x00FF00, 0x123456, 0xFFFFFF, 0x000000, B, W, 0x123456};
    const std::vector<COLORREF> dest = {0xFF00FF, 0x3C5A96, 0x0F0F0F, 0xABCDEF, W, B, 0x0F0F0F};
    struct Case {
        DWORD rop;
        std::vector<COLORREF> expected;
    };
    const Case cases[] = {
        {SRCCOPY, {0x00FF00, 0x123456, 0xFFFFFF, 0x000000, B, W, 0x123456}},
        {SRCPAINT, {0xFFFFFF, 0x3E7ED6, 0xFFFFFF, 0xABCDEF, W, W, 0x1F3F5F}},
        {SRCAND, {0x000000, 0x101016, 0x0F0F0F, 0x000000, B, B, 0x020406}},
        {SRCINVERT, {0xFFFFFF, 0x2E6EC0, 0xF0F0F0, 0xABCDEF, W, W, 0x1D3B59}},
        {WHITENESS, {W, W, W, W, W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rop 0x" << std::hex << c.rop);
        Surface src(7, 1), dst(7, 1);
        src.Fill(source);
        dst.Fill(dest);
        // The DC colours only steer conversions between colour and monochrome: here they change nothing.
        plat::SetBkColor(src.dc, 0x00FF00);
        plat::SetTextColor(src.dc, 0x0000FF);
        plat::SetBkColor(dst.dc, 0x123456);
        plat::SetTextColor(dst.dc, 0xFF0000);
        EXPECT_TRUE(plat::BitBlt(dst.dc, 0, 0, 7, 1, src.dc, 0, 0, c.rop));
        EXPECT_TRUE(PixelsAre(dst, c.expected));
    }
}

// With W as 1 and B as 0, each source pixel first becomes 1 if it equals the source DC's
// background colour and 0 otherwise; then the operation combines that bit with the mask's. For key
// 0x00FF00 the converted source is W B W B B B, and SRCINVERT with B W W B W B gives W W B B W B.
TEST_F(RasterOps, ColourToMonoIsWhiteExactlyWhereTheSourceHasItsBackgroundColour) {
    // 0x00FE00 differs from the key in one bit; white is no exception; the destination's own colours play
    // no part.
    const std::vector<COLORREF> source = {0x00FF00, 0x00FE00, 0x00FF00, 0x000000, W, 0x0000FF};
    const std::vector<COLORREF> dest = {B, W, W, B, W, B};
    struct Case {
        COLORREF sourceBackground;
        DWORD rop;
        std::vector<COLORREF> expected;
    };
    const Case cases[] = {
        {0x00FF00, SRCCOPY, {W, B, W, B, B, B}},   {0x00FF00, SRCPAINT, {W, W, W, B, W, B}},
        {0x00FF00, SRCAND, {B, B, W, B, B, B}},    {0x00FF00, SRCINVERT, {W, W, B, B, W, B}},
        {0x000000, SRCCOPY, {B, B, B, W, B, B}},   {0xFFFFFF, SRCCOPY, {B, B, B, B, W, B}},
        {0x00FF00, WHITENESS, {W, W, W, W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "background 0x" << std::hex << c.sourceBackground << ", rop 0x" << c.rop);
        Surface src(6, 1), mask(6, 1, Surface::Mono);
        src.Fill(source);
        mask.Fill(dest);
        // SetBkColor returns the colour it replaces. A DC used in an earlier case would return
        // that case's key here, so the surface has to be new in each round.
        EXPECT_EQ(plat::SetBkColor(src.dc, c.sourceBackground), W)
            << "a memory DC starts with a white background";
        plat::SetBkColor(mask.dc, 0x0000FF);
        plat::SetTextColor(mask.dc, 0xFF0000);
        EXPECT_TRUE(plat::BitBlt(mask.dc, 0, 0, 6, 1, src.dc, 0, 0, c.rop));
        EXPECT_TRUE(PixelsAre(mask, c.expected));
    }
}

// The mask is first turned into colours, white into the destination DC's background and black into
// its text colour, and the operation then works on whole RGB values. In the last case 0x123456 XOR
// 0xFF00FF gives 0xED34A9, and 0x00FF00 XOR 0x3C5A96 gives 0x3CA596.
TEST_F(RasterOps, MonoToColourTakesTheDestinationsBackgroundForWhiteAndTextForBlack) {
    const std::vector<COLORREF> dest = {0xFF00FF, 0x3C5A96, 0x0F0F0F, 0xABCDEF};
    struct Case {
        COLORREF destBackground;
        COLORREF destText;
        DWORD rop;
        std::vector<COLORREF> expected;
    };
    const Case cases[] = {
        // The defaults of a memory DC: white background, black text.
        {W, B, SRCCOPY, {W, B, W, B}},
        {W, B, SRCPAINT, {W, 0x3C5A96, W, 0xABCDEF}},
        {W, B, SRCAND, {0xFF00FF, B, 0x0F0F0F, B}},
        {0x123456, 0x00FF00, SRCCOPY, {0x123456, 0x00FF00, 0x123456, 0x00FF00}},
        {0x123456, 0x00FF00, SRCINVERT, {0xED34A9, 0x3CA596, 0x1D3B59, 0xAB32EF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "background 0x" << std::hex << c.destBackground << ", text 0x"
                                        << c.destText << ", rop 0x" << c.rop);
        Surface mask(4, 1, Surface::Mono), dst(4, 1);
        mask.Fill({W, B, W, B});
        dst.Fill(dest);
        // The source DC's colours play no part.
        plat::SetBkColor(mask.dc, 0x0000FF);
        plat::SetTextColor(mask.dc, 0xFF0000);
        // Colours are set only where they differ from the defaults, so the first three cases run
        // on a DC whose colours this test has not touched and prove the defaults themselves.
        if (c.destBackground != W)
            plat::SetBkColor(dst.dc, c.destBackground);
        if (c.destText != B) {
            EXPECT_EQ(plat::SetTextColor(dst.dc, c.destText), B) << "a memory DC starts with black text";
        }
        EXPECT_TRUE(plat::BitBlt(dst.dc, 0, 0, 4, 1, mask.dc, 0, 0, c.rop));
        EXPECT_TRUE(PixelsAre(dst, c.expected));
    }
}

// No colour key is involved between two monochrome surfaces: the stored bits are combined
// directly. The four columns hold every pair of source and destination bit, W B, B B, W W and B W,
// so each row of the table is the operation's full truth table.
TEST_F(RasterOps, MonoToMonoCombinesTheBitsWhateverTheColours) {
    struct Case {
        DWORD rop;
        std::vector<COLORREF> expected;
    };
    const Case cases[] = {
        {SRCCOPY, {W, B, W, B}},   {SRCPAINT, {W, B, W, W}},  {SRCAND, {B, B, W, B}},
        {SRCINVERT, {W, B, B, W}}, {WHITENESS, {W, W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rop 0x" << std::hex << c.rop);
        Surface src(4, 1, Surface::Mono), dst(4, 1, Surface::Mono);
        src.Fill({W, B, W, B});
        dst.Fill({B, B, W, W});
        plat::SetBkColor(src.dc, 0x00FF00);
        plat::SetTextColor(src.dc, 0x0000FF);
        plat::SetBkColor(dst.dc, 0xFF0000);
        plat::SetTextColor(dst.dc, 0x00FF00);
        EXPECT_TRUE(plat::BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop));
        EXPECT_TRUE(PixelsAre(dst, c.expected));
    }
}

// A pixel is written only if it lies inside the 4 x 4 destination and its counterpart lies inside
// the 3 x 3 source; cutting one rectangle has to shift the other by the same amount. For x -1,
// width 3, srcX 1, the offsets 0, 1, 2 reach destination columns -1, 0, 1 and source columns 1, 2,
// 3, so only offset 1 is left and puts c into column 0.
TEST_F(RasterOps, ClipsToBothSurfacesAndLeavesPixelsWithoutSourceUntouched) {
    struct Case {
        const char* name;
        int x, y, width, height, srcX, srcY;
        DWORD rop;
        std::vector<std::string> expected; // the 4 x 4 destination, '.' untouched
    };
    const Case cases[] = {
        {"inside", 1, 1, 3, 3, 0, 0, SRCCOPY, {"....", ".abc", ".def", ".ghi"}},
        {"at the origin", 0, 0, 3, 3, 0, 0, SRCCOPY, {"abc.", "def.", "ghi.", "...."}},
        {"destination above and left", -1, -1, 3, 3, 0, 0, SRCCOPY, {"ef..", "hi..", "....", "...."}},
        {"source above and left", 0, 0, 3, 3, -1, -1, SRCCOPY, {"....", ".ab.", ".de.", "...."}},
        {"past the destination's far edges", 2, 2, 3, 3, 0, 0, SRCCOPY, {"....", "....", "..ab", "..de"}},
        {"past the source's far edges", 0, 0, 4, 4, 1, 1, SRCCOPY, {"ef..", "hi..", "....", "...."}},
        {"past the source's far edges, moved right",
         1,
         0,
         4,
         4,
         1,
         1,
         SRCCOPY,
         {".ef.", ".hi.", "....", "...."}},
        {"larger than both", -1, -1, 10, 10, -1, -1, SRCCOPY, {"abc.", "def.", "ghi.", "...."}},
        {"destination before, source after", -1, 1, 3, 2, 1, 0, SRCCOPY, {"....", "c...", "f...", "...."}},
        {"wholly right of the destination", 4, 0, 2, 2, 0, 0, SRCCOPY, {"....", "....", "....", "...."}},
        {"wholly left of the destination", -3, 0, 3, 3, 0, 0, SRCCOPY, {"....", "....", "....", "...."}},
        {"wholly above the destination", 0, -3, 3, 3, 0, 0, SRCCOPY, {"....", "....", "....", "...."}},
        {"wholly right of the source", 0, 0, 2, 2, 3, 0, SRCCOPY, {"....", "....", "....", "...."}},
        {"wholly above the source", 0, 0, 2, 2, -5, -5, SRCCOPY, {"....", "....", "....", "...."}},
        {"zero width", 0, 0, 0, 3, 0, 0, SRCCOPY, {"....", "....", "....", "...."}},
        {"no source, clipped to the destination",
         -1,
         2,
         3,
         5,
         0,
         0,
         WHITENESS,
         {"....", "....", "WW..", "WW.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src(3, 3), dst(4, 4);
        src.Fill(Picture({"abc", "def", "ghi"}));
        dst.Fill(kLetters.at('.'));
        const HDC source = c.rop == WHITENESS ? nullptr : src.dc;
        EXPECT_TRUE(plat::BitBlt(dst.dc, c.x, c.y, c.width, c.height, source, c.srcX, c.srcY, c.rop));
        EXPECT_TRUE(PixelsAre(dst, Picture(c.expected)));
    }
}

// Source and destination overlap inside one bitmap, so the result must be as if the source were
// copied out first. Moving right, a plain left-to-right loop would turn abc into aaa instead of
// aab; moving left, a right-to-left loop would give ccc instead of bcc. No single loop direction
// passes all the cases.
TEST_F(RasterOps, CopyWithinOneSurfaceReadsEachPixelBeforeItIsOverwritten) {
    struct Case {
        const char* name;
        int x, y, width, height, srcX, srcY;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"right", 1, 0, 2, 3, 0, 0, {"aab", "dde", "ggh"}},
        {"left", 0, 0, 2, 3, 1, 0, {"bcc", "eff", "hii"}},
        {"down", 0, 1, 3, 2, 0, 0, {"abc", "abc", "def"}},
        {"up", 0, 0, 3, 2, 0, 1, {"def", "ghi", "ghi"}},
        {"down and right", 1, 1, 2, 2, 0, 0, {"abc", "dab", "gde"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(3, 3);
        surface.Fill(Picture({"abc", "def", "ghi"}));
        EXPECT_TRUE(
            plat::BitBlt(surface.dc, c.x, c.y, c.width, c.height, surface.dc, c.srcX, c.srcY, SRCCOPY));
        EXPECT_TRUE(PixelsAre(surface, Picture(c.expected)));
    }
}

TEST_F(RasterOps, FailsOnlyForMissingDcs) {
    Surface src(2, 2), dst(2, 2);
    // A handle that was valid once and is not null. Nothing is created after its deletion, so its
    // value cannot have been handed out again within this test.
    const HDC deleted = plat::CreateCompatibleDC(nullptr);
    ASSERT_TRUE(deleted);
    ASSERT_TRUE(plat::DeleteDC(deleted));

    EXPECT_FALSE(plat::BitBlt(deleted, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(plat::BitBlt(dst.dc, 0, 0, 2, 2, deleted, 0, 0, SRCCOPY));
    EXPECT_FALSE(plat::BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    // The order matters for the check at the end: this call paints the destination white, and the
    // two after it must leave it so. The source is still black, so a stray copy would be seen.
    EXPECT_TRUE(plat::BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, WHITENESS)) << "it reads no source";
    EXPECT_TRUE(plat::BitBlt(dst.dc, 5, 5, 2, 2, src.dc, 0, 0, SRCCOPY)) << "clipped away is no failure";
    EXPECT_TRUE(plat::BitBlt(dst.dc, 0, 0, 0, 0, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(PixelsAre(dst, {W, W, W, W}));
}

class Surfaces : public PlatformTest {};

TEST_F(Surfaces, CompatibleBitmapsTakeTheFormatOfTheirReference) {
    const HWND desktop = plat::GetDesktopWindow();
    const HDC screen = plat::GetDC(desktop);
    ASSERT_TRUE(screen);
    // A new memory DC holds a 1 x 1 monochrome bitmap, and a bitmap made compatible with it is
    // therefore monochrome as well, even if the DC itself was made from the screen. For a colour
    // bitmap the reference has to be the screen or a DC that already holds colour.
    const HDC fresh = plat::CreateCompatibleDC(screen);
    const HDC freshFromDisplay = plat::CreateCompatibleDC(nullptr);
    Surface colour(2, 2), mono(2, 2, Surface::Mono);
    struct Case {
        const char* reference;
        HDC dc;
        int width, height;
        LONG expectedWidth, expectedHeight, expectedWidthBytes;
        WORD expectedBits;
    };
    // Width bytes follow from padding rows to 16 bits: 5 pixels of 32 bits take 20 bytes, while at
    // one bit per pixel 5 pixels take 2 bytes, 17 take 4 and 33 take 6. A zero width or height
    // gives the 1 x 1 monochrome bitmap whatever the reference and the other size.
    const Case cases[] = {
        {"screen", screen, 5, 3, 5, 3, 20, 32},
        {"fresh memory DC", fresh, 5, 3, 5, 3, 2, 1},
        {"fresh memory DC of the display", freshFromDisplay, 17, 2, 17, 2, 4, 1},
        {"memory DC holding colour", colour.dc, 3, 4, 3, 4, 12, 32},
        {"zero width from a memory DC holding colour", colour.dc, 0, 5, 1, 1, 2, 1},
        {"memory DC holding monochrome", mono.dc, 33, 1, 33, 1, 6, 1},
        {"zero width: the shared 1 x 1 monochrome bitmap", screen, 0, 7, 1, 1, 2, 1},
        {"zero height", screen, 7, 0, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const HBITMAP bitmap = plat::CreateCompatibleBitmap(c.dc, c.width, c.height);
        ASSERT_TRUE(bitmap);
        BITMAP info = {};
        EXPECT_EQ(plat::GetObjectA(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(info.bmWidth, c.expectedWidth);
        EXPECT_EQ(info.bmHeight, c.expectedHeight);
        EXPECT_EQ(info.bmWidthBytes, c.expectedWidthBytes);
        EXPECT_EQ(info.bmPlanes, 1);
        EXPECT_EQ(info.bmBitsPixel, c.expectedBits);
        EXPECT_TRUE(plat::DeleteObject(bitmap));
    }
    EXPECT_TRUE(plat::DeleteDC(fresh));
    EXPECT_TRUE(plat::DeleteObject(freshFromDisplay)) << "DeleteObject deletes memory DCs too";
    EXPECT_EQ(plat::ReleaseDC(desktop, screen), 1);
}

TEST_F(Surfaces, NewBitmapsAreBlack) {
    Surface colour(3, 2), mono(3, 2, Surface::Mono);
    ASSERT_TRUE(colour.Ok());
    ASSERT_TRUE(mono.Ok());
    EXPECT_TRUE(PixelsAre(colour, std::vector<COLORREF>(6, B)));
    EXPECT_TRUE(PixelsAre(mono, std::vector<COLORREF>(6, B)));
}

TEST_F(Surfaces, GetObjectFillsOnlyAWholeRecordOfABitmap) {
    Surface surface(5, 3);
    BITMAP info = {};
    // Without a buffer the call returns the size a whole record needs. One byte too few gives 0
    // and no partial copy, which the last line proves: info stays zero although the bitmap is 5
    // wide.
    EXPECT_EQ(plat::GetObjectA(surface.bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(plat::GetObjectA(surface.bitmap, sizeof(BITMAP) - 1, &info), 0);
    EXPECT_EQ(plat::GetObjectA(surface.dc, sizeof(info), &info), 0) << "a DC is no bitmap";
    EXPECT_EQ(info.bmWidth, 0);
}

TEST_F(Surfaces, SelectObjectSwapsBitmapsAndKeepsEachInOneDc) {
    Surface first(2, 2), second(3, 3);
    // The bitmap a memory DC starts with is a 1 x 1 monochrome one.
    const BITMAP initial = testsupport::BitmapInfo(static_cast<HBITMAP>(first.oldBitmap));
    EXPECT_EQ(initial.bmWidth, 1);
    EXPECT_EQ(initial.bmHeight, 1);
    EXPECT_EQ(initial.bmBitsPixel, 1);

    // SelectObject returns the bitmap it takes out, or null if it refuses. Surface has already
    // selected first.bitmap into first.dc, so second.dc may not take it as well.
    EXPECT_EQ(plat::SelectObject(second.dc, first.bitmap), nullptr) << "held by another DC";
    EXPECT_EQ(plat::SelectObject(first.dc, first.bitmap), first.bitmap)
        << "selecting it again changes nothing";
    // Putting the initial bitmap back frees first.bitmap, and only then can second.dc take it. The
    // last two calls run the exchange backwards, so both surfaces end with their own bitmaps
    // selected, as they began.
    EXPECT_EQ(plat::SelectObject(first.dc, first.oldBitmap), first.bitmap);
    EXPECT_EQ(plat::SelectObject(second.dc, first.bitmap), second.bitmap);
    EXPECT_EQ(plat::SelectObject(second.dc, second.bitmap), first.bitmap);
    EXPECT_EQ(plat::SelectObject(first.dc, first.bitmap), first.oldBitmap);

    const HWND desktop = plat::GetDesktopWindow();
    const HDC screen = plat::GetDC(desktop);
    EXPECT_EQ(plat::SelectObject(screen, plat::CreateCompatibleBitmap(screen, 0, 0)), nullptr)
        << "a window's DC holds no bitmap of ours";
    plat::ReleaseDC(desktop, screen);
}

TEST_F(Surfaces, PixelsOutsideReadInvalidAndMonochromeKeepsTheNearerOfBlackAndWhite) {
    Surface colour(2, 2), mono(8, 1, Surface::Mono);
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}};
    for (const auto& p : outside)
        EXPECT_EQ(plat::GetPixel(colour.dc, p[0], p[1]), CLR_INVALID) << p[0] << ", " << p[1];
    EXPECT_EQ(plat::SetPixel(colour.dc, 1, 1, 0x123456), 0x123456u);
    EXPECT_EQ(plat::GetPixel(colour.dc, 1, 1), 0x123456u);

    // All eight results fit a limit on the sum of the three channels, at half of 765. 0x7F8080
    // sums to 383 and becomes white, 0x7F7F80 sums to 382 and becomes black; pure red with 255 is
    // black, 0x00FFFF with 510 is white.
    const COLORREF asked[] = {0x808080, 0x7F7F7F, 0x7F8080, 0x7F7F80, 0x0000FF, 0x00FFFF, W, B};
    const COLORREF stored[] = {W, B, W, B, B, W, W, B};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(plat::SetPixel(mono.dc, x, 0, asked[x]), stored[x]) << std::hex << asked[x];
        EXPECT_EQ(plat::GetPixel(mono.dc, x, 0), stored[x]) << std::hex << asked[x];
    }
}
