// The drawing and file services behave as the saver relies on, the same against real GDI and against the
// simulated system: raster operations, colour conversions, clipping, bitmap formats, BMP files and the
// monitors.
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::PixelsAre;
using testsupport::Surface;

namespace {

// Black and white are the two values a one-bit surface reads back, so the tables for monochrome
// surfaces use nothing else.
constexpr COLORREF B = RGB(0, 0, 0);
constexpr COLORREF W = RGB(255, 255, 255);
// The digits handled by Picture give a green of 0x80 and a blue of 0x40, so this grey can never
// equal a copied pixel: one that was wrongly written and one that was wrongly left alone both show
// up.
constexpr COLORREF kUnchanged = RGB(17, 17, 17);

// A 4 x 4 picture of a 3 x 3 source (pixels '1' to '9') blitted onto a 4 x 4 destination ('.': unchanged).
std::vector<COLORREF> Picture(const std::vector<std::string>& rows) {
    // Pixels go in row by row from the top, left to right, the order in which the surfaces are
    // filled and compared.
    std::vector<COLORREF> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            // The digit becomes the red part: '5' gives RGB(5, 0x80, 0x40), so the colour found
            // tells which source pixel landed there.
            pixels.push_back(c == '.' ? kUnchanged : RGB(c - '0', 0x80, 0x40));
        }
    }
    return pixels;
}

} // namespace

TEST(PlatformConformance, TheFiveRasterOperationsCombineSourceAndDestinationBitwise) {
    // The third pixel is the telling one, since its bytes are neither all ones nor all zeros. With
    // 0x56 over 0x0F in the red part, SRCPAINT gives 0x5F, SRCAND 0x06 and SRCINVERT 0x59. A
    // mix-up of colour bytes would show too, as the three source bytes differ.
    const std::vector<COLORREF> colourSource = {B, W, RGB(0x56, 0x34, 0x12), RGB(0, 255, 0)};
    const std::vector<COLORREF> colourDest = {W, B, RGB(0x0F, 0x0F, 0x0F), RGB(255, 0, 255)};
    // Read in columns with monoDest, the four pixels run through the four pairs of source and
    // destination bit: 0 and 0, 1 and 0, 0 and 1, 1 and 1. The mono expectations are therefore
    // complete truth tables.
    const std::vector<COLORREF> monoSource = {B, W, B, W};
    const std::vector<COLORREF> monoDest = {B, B, W, W};
    struct Case {
        const char* name;
        DWORD rop;
        std::vector<COLORREF> colour; // colour onto colour
        std::vector<COLORREF> mono;   // one bit onto one bit
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, colourSource, monoSource},
        {"SRCPAINT", SRCPAINT, {W, W, RGB(0x5F, 0x3F, 0x1F), W}, {B, W, W, W}},
        {"SRCAND", SRCAND, {B, B, RGB(0x06, 0x04, 0x02), B}, {B, B, B, W}},
        {"SRCINVERT", SRCINVERT, {W, W, RGB(0x59, 0x3B, 0x1D), W}, {B, W, W, B}},
        {"WHITENESS", WHITENESS, {W, W, W, W}, {W, W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The surfaces are made anew for each operation because the result depends on what the
        // destination held before, and the blits overwrite it.
        Surface source(4, 1), dest(4, 1), monoSrc(4, 1, Surface::Mono), monoDst(4, 1, Surface::Mono);
        source.Fill(colourSource);
        dest.Fill(colourDest);
        monoSrc.Fill(monoSource);
        monoDst.Fill(monoDest);
        plat::BitBlt(dest.dc, 0, 0, 4, 1, source.dc, 0, 0, c.rop);
        // No DC colours are set here, and source and destination share a format in both blits, so
        // no conversion comes into play.
        plat::BitBlt(monoDst.dc, 0, 0, 4, 1, monoSrc.dc, 0, 0, c.rop);
        EXPECT_TRUE(PixelsAre(dest, c.colour));
        EXPECT_TRUE(PixelsAre(monoDst, c.mono));
    }
}

TEST(PlatformConformance, ColourAndMonochromeConvertThroughTheColoursOfTheDCs) {
    const COLORREF key = RGB(0, 255, 0);
    const COLORREF red = RGB(255, 0, 0);

    // Colour to one bit: 1 exactly where the source equals its DC's background colour; white is no exception.
    Surface colour(4, 1), mask(4, 1, Surface::Mono);
    // White sits among the pixels on purpose. It is the default background of a DC, so without the
    // SetBkColor call below it would be the white pixel, not the two key pixels, that set bits in
    // the mask.
    colour.Fill({red, key, W, key});
    // The key goes on the source DC and has to be set before the blit, which compares the pixels
    // with it while converting.
    plat::SetBkColor(colour.dc, key);
    plat::BitBlt(mask.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsAre(mask, {B, W, B, W}));

    // One bit to colour: 1 takes the destination's background colour, 0 its text colour.
    Surface target(4, 1);
    // The mask made above, 0 1 0 1, now serves as the source, so this half of the test depends on
    // the first half having worked.
    plat::BitBlt(target.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsAre(target, {B, W, B, W})) << "a fresh DC: white background, black text";
    // The setters return the colour they replace. That confirms the defaults of white and black
    // directly, besides changing them for the next blit.
    EXPECT_EQ(plat::SetBkColor(target.dc, RGB(1, 2, 3)), W);
    EXPECT_EQ(plat::SetTextColor(target.dc, RGB(4, 5, 6)), B);
    plat::BitBlt(target.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsAre(target, {RGB(4, 5, 6), RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3)}));
}

TEST(PlatformConformance, ABlitKeepsOnlyWhatLiesOnBothSurfaces) {
    struct Case {
        int x, y, width, height, srcX, srcY;
        std::vector<std::string> expected;
    };
    // A destination pixel (dx, dy) reads the source at (dx - x + srcX, dy - y + srcY) and stays as
    // it is when that lies outside. In the second case (0, 0) reads (1, 1), which is '5'. In the
    // fourth case (1, 1) reads (0, 0), which is '1', while row 0 and column 0 have no source.
    const Case cases[] = {
        {0, 0, 3, 3, 0, 0, {"123.", "456.", "789.", "...."}},
        {-1, -1, 3, 3, 0, 0, {"56..", "89..", "....", "...."}},
        {2, 2, 3, 3, 0, 0, {"....", "....", "..12", "..45"}},
        {0, 0, 3, 3, -1, -1, {"....", ".12.", ".45.", "...."}},
        {1, 0, 4, 4, 1, 1, {".56.", ".89.", "....", "...."}},
        {0, 0, 2, 2, 3, 0, {"....", "....", "....", "...."}},
        {4, 0, 3, 3, 0, 0, {"....", "....", "....", "...."}},
        {0, -3, 3, 3, 0, 0, {"....", "....", "....", "...."}},
        {0, 0, 0, 3, 0, 0, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to (" << c.x << ", " << c.y << ") " << c.width << "x"
                                          << c.height << " from (" << c.srcX << ", " << c.srcY << ")");
        Surface source(3, 3), dest(4, 4);
        source.Fill(Picture({"123", "456", "789"}));
        // The background has to be laid down before the blit, as the dots in the expected rows
        // stand for exactly this colour.
        dest.Fill(kUnchanged);
        plat::BitBlt(dest.dc, c.x, c.y, c.width, c.height, source.dc, c.srcX, c.srcY, SRCCOPY);
        EXPECT_TRUE(PixelsAre(dest, Picture(c.expected)));
    }
}

TEST(PlatformConformance, ACopyWithinOneSurfaceReadsItsSourceBeforeWriting) {
    Surface s(4, 1);
    const COLORREF p1 = RGB(1, 0, 0), p2 = RGB(2, 0, 0), p3 = RGB(3, 0, 0), p4 = RGB(4, 0, 0);
    s.Fill({p1, p2, p3, p4});
    // Source and destination overlap by two pixels. A plain loop from left to right would read
    // pixels it had just written and leave p1 in all four places.
    plat::BitBlt(s.dc, 1, 0, 3, 1, s.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsAre(s, {p1, p1, p2, p3}));
    // Moving the other way catches the opposite loop: running from right to left, it would spread
    // the final p3 over the whole row. The surface holds p1, p1, p2, p3 at this point, so the last
    // pixel, which is not written, stays p3.
    plat::BitBlt(s.dc, 0, 0, 3, 1, s.dc, 1, 0, SRCCOPY);
    EXPECT_TRUE(PixelsAre(s, {p1, p2, p3, p3}));
}

TEST(PlatformConformance, CompatibleBitmapsTakeTheFormatOfTheirReference) {
    const HWND desktop = plat::GetDesktopWindow();
    const HDC screen = plat::GetDC(desktop);
    ASSERT_NE(screen, HDC{});
    const HDC fresh = plat::CreateCompatibleDC(0);
    const HBITMAP colour = plat::CreateCompatibleBitmap(screen, 3, 2);
    // This has to be made while the DC still holds its initial one-bit bitmap. Once a colour
    // bitmap is selected below, the same call yields 32 bits per pixel.
    const HBITMAP mono = plat::CreateCompatibleBitmap(fresh, 17, 2);
    // The bitmaps do not depend on the screen DC they were modelled on, so it can be given back
    // before they are examined.
    plat::ReleaseDC(desktop, screen);

    const BITMAP colourInfo = testsupport::BitmapInfo(colour);
    EXPECT_EQ(colourInfo.bmWidth, 3);
    EXPECT_EQ(colourInfo.bmHeight, 2);
    EXPECT_EQ(colourInfo.bmBitsPixel, 32);
    // Three pixels of four bytes fill 12 bytes, with no padding needed.
    EXPECT_EQ(colourInfo.bmWidthBytes, 12);
    const BITMAP monoInfo = testsupport::BitmapInfo(mono);
    EXPECT_EQ(monoInfo.bmBitsPixel, 1);
    EXPECT_EQ(monoInfo.bmPlanes, 1);
    // Seventeen one-bit pixels need three bytes, which are rounded up to four.
    EXPECT_EQ(monoInfo.bmWidthBytes, 4) << "rows of a device bitmap are padded to 16 bits";

    // A memory DC makes bitmaps in the format of the bitmap it holds.
    const HGDIOBJ initial = plat::SelectObject(fresh, colour);
    ASSERT_NE(initial, HGDIOBJ{});
    const BITMAP initialInfo = testsupport::BitmapInfo(static_cast<HBITMAP>(initial));
    EXPECT_EQ(initialInfo.bmWidth, 1);
    EXPECT_EQ(initialInfo.bmBitsPixel, 1) << "a fresh memory DC holds a 1 x 1 one-bit bitmap";
    const HBITMAP likeColour = plat::CreateCompatibleBitmap(fresh, 2, 2);
    EXPECT_EQ(testsupport::BitmapInfo(likeColour).bmBitsPixel, 32);
    // An empty size gives the system's 1 x 1 one-bit bitmap rather than failing.
    const HBITMAP empty = plat::CreateCompatibleBitmap(fresh, 0, 5);
    EXPECT_EQ(testsupport::BitmapInfo(empty).bmWidth, 1);
    EXPECT_EQ(testsupport::BitmapInfo(empty).bmBitsPixel, 1);

    // A bitmap is selected into one DC at a time.
    const HDC other = plat::CreateCompatibleDC(0);
    // The colour bitmap is still held by the first DC, so this fails with a null handle. After the
    // next line puts the initial bitmap back, the same selection succeeds.
    EXPECT_EQ(plat::SelectObject(other, colour), HGDIOBJ{});
    EXPECT_EQ(plat::SelectObject(fresh, initial), HGDIOBJ(colour));
    const HGDIOBJ otherInitial = plat::SelectObject(other, colour);
    EXPECT_NE(otherInitial, HGDIOBJ{});
    // This frees the colour bitmap again, since a bitmap cannot be deleted while a DC holds it.
    plat::SelectObject(other, otherInitial);

    for (HBITMAP bitmap : {colour, mono, likeColour, empty}) {
        EXPECT_TRUE(plat::DeleteObject(bitmap));
    }
    EXPECT_TRUE(plat::DeleteDC(other));
    EXPECT_TRUE(plat::DeleteObject(fresh)) << "DeleteObject deletes memory DCs too";
}

TEST(PlatformConformance, LoadBitmapFileReadsTheCommonLayoutsAtTheirOwnSize) {
    // Bottom-up files only: Wine's LoadImage leaves the pixels of a top-down file black.
    const COLORREF r = RGB(200, 0, 0), g = RGB(0, 200, 0), b = RGB(0, 0, 200), y = RGB(200, 200, 0);
    struct Case {
        const char* name;
        int bits;
        std::vector<COLORREF> pixels; // 3 x 2
        std::vector<COLORREF> palette;
        int loadedBits;
    };
    // The last three rows show that a one-bit file stays one-bit only when its palette is black,
    // then white. The same two colours in reverse order, or any other pair here, load as 32 bits,
    // which keeps the colours right without a palette.
    const Case cases[] = {
        {"24-bit", 24, {r, g, b, y, W, B}, {}, 32},
        {"32-bit", 32, {r, g, b, y, W, B}, {}, 32},
        {"8-bit", 8, {r, g, b, y, W, B}, {}, 32},
        {"4-bit", 4, {r, g, b, y, W, B}, {}, 32},
        {"1-bit black and white", 1, {B, W, W, W, B, B}, {B, W}, 1},
        {"1-bit white and black", 1, {B, W, W, W, B, B}, {W, B}, 32},
        {"1-bit two colours", 1, {r, g, g, g, r, r}, {r, g}, 32},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File(L"picture.bmp");
        testsupport::WriteBytes(path, testsupport::MakeBmp(3, 2, c.pixels, c.bits, false, c.palette));
        // Wrapping the loaded bitmap in a Surface gives it a DC, through which its pixels can be
        // compared.
        Surface loaded(plat::LoadBitmapFile(path));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_EQ(loaded.width, 3);
        EXPECT_EQ(loaded.height, 2);
        EXPECT_EQ(testsupport::BitmapInfo(loaded.bitmap).bmBitsPixel, c.loadedBits);
        EXPECT_TRUE(PixelsAre(loaded, c.pixels));
    }
}

TEST(PlatformConformance, LoadBitmapFileGivesNothingForWhatIsNotABitmap) {
    testsupport::TempFolder folder;
    const std::vector<uint8_t> good = testsupport::MakeBmp(4, 4, std::vector<COLORREF>(16, W), 24);
    std::vector<uint8_t> badMagic = good;
    // The rest of the file stays valid, so the signature alone can be the reason for the refusal.
    badMagic[0] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cases stop the reader at different points: no bytes at all, a complete 14-byte file
    // header with no bitmap header behind it, and a complete file with a wrong signature.
    const Case cases[] = {
        {"empty", {}},
        {"the file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"not a BMP", badMagic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(folder.File(L"bad.bmp"), c.bytes);
        EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"bad.bmp")), HBITMAP{});
    }
    EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"missing.bmp")), HBITMAP{});
}

TEST(PlatformConformance, SaveBitmapFileWritesA24BitBottomUpFileThatLoadsBack) {
    const std::vector<COLORREF> pixels = {RGB(1, 2, 3), RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250), W, B};
    Surface source(3, 2);
    source.Fill(pixels);
    testsupport::TempFolder folder;
    const std::wstring path = folder.File(L"saved.bmp");
    // The old content is 500 bytes long and the picture needs 78, so a save that failed to cut the
    // file short would be caught by the size check.
    testsupport::WriteBytes(path, std::vector<uint8_t>(500, 0xAB)); // replaced, not appended to
    // The bitmap is still selected into the DC here: the pixels are taken from the DC, with the
    // size given separately.
    ASSERT_TRUE(plat::SaveBitmapFile(source.dc, 3, 2, path));

    const std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
    // The headers take 14 and 40 bytes, and the two rows 24, which makes 78.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12) << "two rows of 9 bytes, each padded to 12";
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    // This is the low byte of the little-endian height. A top-down file would store -2, whose low
    // byte is 0xFE.
    EXPECT_EQ(bytes[22], 2) << "a positive height: bottom-up";
    // The bottom row starts with RGB(0, 0, 250), so its blue byte comes first. Had the top row
    // been stored first, RGB(1, 2, 3) would put a 3 here.
    EXPECT_EQ(bytes[54], 250) << "the first stored row is the bottom one, blue first";

    Surface loaded(plat::LoadBitmapFile(path));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(PixelsAre(loaded, pixels));
    // A folder that does not exist makes the save return false; it is not created on the way.
    EXPECT_FALSE(plat::SaveBitmapFile(source.dc, 3, 2, folder.File(L"no such folder") + L"\\saved.bmp"));
}

TEST(PlatformConformance, FilesAreFoundWithoutRegardToCaseUnderTheirStoredName) {
    testsupport::TempFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    testsupport::WriteBytes(folder.File(L"Background.BMP"), testsupport::MakeBmp(1, 1, {W}, 24));

    // The result is the bare name without the folder, spelled as stored and not as asked for.
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"Background.BMP");
    // Writing the name in another case replaces the file's content but keeps the name it is stored under.
    Surface source(2, 2);
    source.Fill(RGB(9, 8, 7));
    ASSERT_TRUE(plat::SaveBitmapFile(source.dc, 2, 2, dir + L"background.bmp"));
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"Background.BMP");
    Surface loaded(plat::LoadBitmapFile(dir + L"BACKGROUND.bmp"));
    // The file was first written as 1 x 1, so a width of 2 shows that the save reached the same
    // file, here found by a third spelling.
    EXPECT_EQ(loaded.width, 2);

    // A second file with another extension is needed so that the patterns below have something to
    // leave out.
    testsupport::WriteBytes(folder.File(L"a.txt"), {1});
    EXPECT_EQ(plat::FindFirstFileName(dir + L"*.bmp"), L"Background.BMP");
    // The question mark stands for one character: it fits the name of a.txt but not the longer
    // Background.
    EXPECT_EQ(plat::FindFirstFileName(dir + L"?.TXT"), L"a.txt");
    // An empty name is the answer when nothing matches.
    EXPECT_EQ(plat::FindFirstFileName(dir + L"other.bmp"), L"");

    EXPECT_TRUE(plat::DeleteFileW(dir + L"BACKGROUND.BMP"));
    // The second delete also shows that the save in lower case did not leave a file of its own
    // beside the stored one.
    EXPECT_FALSE(plat::DeleteFileW(dir + L"background.bmp"));
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"");
}

// The layout the scene builds on: the primary monitor first, at the origin and as large as the screen,
// every monitor inside the virtual screen, and a DPI for each.
TEST(PlatformConformance, MonitorsListThePrimaryFirstInsideTheVirtualScreen) {
    const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
    const RECT screen = plat::VirtualScreenRect();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_EQ(monitors.front().rect.left, 0);
    EXPECT_EQ(monitors.front().rect.top, 0);
    // With the left edge at 0, the right edge equals the width; the same goes for the bottom edge
    // and the height.
    EXPECT_EQ(monitors.front().rect.right, plat::ScreenWidth());
    EXPECT_EQ(monitors.front().rect.bottom, plat::ScreenHeight());
    for (size_t i = 0; i < monitors.size(); ++i) {
        SCOPED_TRACE(i);
        const RECT& r = monitors[i].rect;
        // This rules out a second primary as well as a primary listed later.
        EXPECT_EQ(monitors[i].primary, i == 0);
        EXPECT_LT(r.left, r.right);
        EXPECT_LT(r.top, r.bottom);
        // The edges may coincide, because the right and bottom of a RECT lie just outside its
        // area.
        EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                    r.bottom <= screen.bottom);
        // The bound is 48, so a DPI left at zero fails.
        EXPECT_GE(monitors[i].dpi, 96u / 2);
    }
}
