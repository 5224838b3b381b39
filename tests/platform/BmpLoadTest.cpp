// Loading BMP files through the platform: every variant the system's own loader takes (core and later
// headers; 1 to 32 bits; bit fields; bottom-up and top-down rows; RLE8 and RLE4 with their line ends,
// moves and end codes) gives the right bitmap at its own size, and what is not a good file gives none.
// The same expectations hold for the simulation and for the real system.
#include "TestSupport.h"
#include "platform/Drawing.h"

#include <map>
#include <string>

using testsupport::BitmapInfo;
using testsupport::DataFile;
using testsupport::MakeBmp;
using testsupport::MakeRleBmp;
using testsupport::PixelsAre;
using testsupport::PlatformTest;
using testsupport::Put32;
using testsupport::ReadBytes;
using testsupport::Surface;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;

// 3 x 2: an odd width, so that every depth has padding at the end of its rows.
const std::vector<COLORREF> kColourPicture = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF, 0x808080};
// Used for the 1-bit files, which cannot hold the six colours of the picture above.
const std::vector<COLORREF> kBlackAndWhitePicture = {B, W, W, W, B, B};

// The palette of the run-length files: entry 0 is not black, so that pixels a stream skips (black) show.
const std::vector<COLORREF> kRlePalette = {0x1E140A, 0x0000C8, 0x00C800, 0xC80000, 0x00C8C8, 0xC800C8,
                                           0xC8C800, 0x404040, 0x808080, 0x102030, 0x302010, 0x203010,
                                           0x506070, 0x705060, 0x607050, 0xF0E0D0};

// Pictures drawn as text, top row first: a hexadecimal digit is that palette entry, '.' is black.
std::vector<COLORREF> RlePicture(const std::vector<std::string>& rows) {
    // The result is in the order PixelsAre is given elsewhere, top row first and left to right.
    // For example, "3434." becomes palette entries 3, 4, 3, 4 and then black, while the digit 0
    // gives entry 0, which is a different colour from a skipped pixel.
    std::vector<COLORREF> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == '.' ? B : kRlePalette.at(std::stoi(std::string(1, c), nullptr, 16)));
    return pixels;
}

} // namespace

// Googletest builds a new fixture object for each test, so tests do not share a folder. Within one
// test the loops reuse a file name, and each case writes its own bytes there before loading.
class BmpLoad : public PlatformTest {
protected:
    TempFolder folder;
};

TEST_F(BmpLoad, EveryDepthBottomUpAndTopDown) {
    struct Case {
        int bits;
        bool topDown;
    };
    const Case cases[] = {{1, false}, {4, false}, {8, false}, {24, false}, {32, false},
                          {1, true},  {4, true},  {8, true},  {24, true},  {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << (c.topDown ? "top-down" : "bottom-up"));
        const std::vector<COLORREF>& picture = c.bits == 1 ? kBlackAndWhitePicture : kColourPicture;
        const std::wstring path = folder.File(L"depth.bmp");
        WriteBytes(path, MakeBmp(3, 2, picture, c.bits, c.topDown));

        Surface loaded(plat::LoadBitmapFile(path));
        // Without a bitmap the queries below have nothing to read. ASSERT leaves the whole test,
        // so the remaining cases do not run after a failed load.
        ASSERT_TRUE(loaded.Ok());
        const BITMAP info = BitmapInfo(loaded.bitmap);
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        // The loaded depth does not follow the file's: 4, 8 and 24 bits come back as 32. The 1-bit
        // case stays at 1 because its palette is black, then white.
        EXPECT_EQ(info.bmBitsPixel, c.bits == 1 ? 1 : 32);
        // The expected picture is the same for both row orders, so a loader that ignored the sign
        // of the stored height would fail one of them.
        EXPECT_TRUE(PixelsAre(loaded, picture));
    }
}

// A tall picture (the saver's own desktop snapshots are a screen high) comes back row for row, whichever
// way its rows are stored and however the loader divides them.
TEST_F(BmpLoad, TallPicturesComeBackRowForRow) {
    // 63, 64 and 65 lie around a power of two, 130 is just past twice 64, and 300 goes beyond 256,
    // where a row number no longer fits in a byte.
    const int heights[] = {63, 64, 65, 130, 300};
    for (int height : heights) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << height << " rows, " << (topDown ? "top-down" : "bottom-up"));
            std::vector<COLORREF> picture;
            // Red and green repeat after 256 rows: row 256 has red 0 and green 0 like row 0. The
            // blue part, 100 higher from row 256 on, tells such rows apart, so a row put in the
            // wrong place shows.
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < 3; ++column)
                    picture.push_back(RGB(row % 256, (row * 7 + column) % 256, row / 256 * 100 + column));
            const std::wstring path = folder.File(L"tall.bmp");
            WriteBytes(path, MakeBmp(3, height, picture, 24, topDown));

            Surface loaded(plat::LoadBitmapFile(path));
            ASSERT_TRUE(loaded.Ok());
            EXPECT_EQ(BitmapInfo(loaded.bitmap).bmHeight, height);
            EXPECT_TRUE(PixelsAre(loaded, picture));
        }
    }
}

TEST_F(BmpLoad, OneBitFileIsMonochromeOnlyWithABlackThenWhitePalette) {
    const COLORREF r = RGB(200, 0, 0), g = RGB(0, 200, 0);
    struct Case {
        const char* name;
        std::vector<COLORREF> palette;
        std::vector<COLORREF> picture;
        WORD expectedBits;
    };
    // The first two cases hold the same picture and differ just in the order of the palette. The
    // reversed order must give a 32-bit bitmap with unchanged colours, so the test depends on
    // which index means white and not merely on which colours occur.
    const Case cases[] = {
        {"black, white", {B, W}, kBlackAndWhitePicture, 1},
        {"white, black", {W, B}, kBlackAndWhitePicture, 32},
        {"red, blue", {0x0000FF, 0xFF0000}, {0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}, 32},
        {"two dim colours", {r, g}, {r, g, g, g, r, r}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File(L"one-bit.bmp");
        WriteBytes(path, MakeBmp(3, 2, c.picture, 1, false, c.palette));
        Surface loaded(plat::LoadBitmapFile(path));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, c.expectedBits);
        EXPECT_TRUE(PixelsAre(loaded, c.picture));
    }
}

TEST_F(BmpLoad, MonochromeFileLoadsWithWhiteAsBitOne) {
    // Bit 1 is white: copied to colour it takes the destination's background colour.
    WriteBytes(folder.File(L"mask.bmp"), MakeBmp(3, 2, kBlackAndWhitePicture, 1));
    Surface mask(plat::LoadBitmapFile(folder.File(L"mask.bmp")));
    Surface colour(3, 2);
    ASSERT_TRUE(mask.Ok());
    // When a monochrome bitmap is copied to a colour one, 0 bits take the text colour and 1 bits
    // the background colour. With the default black text on white the copy would look like the
    // original, so green and red are set to make the bits visible: the top row B W W must become
    // red, green, green.
    plat::SetBkColor(colour.dc, 0x00FF00);
    plat::SetTextColor(colour.dc, 0x0000FF);
    EXPECT_TRUE(plat::BitBlt(colour.dc, 0, 0, 3, 2, mask.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(PixelsAre(colour, {0x0000FF, 0x00FF00, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF}));
}

// Files written by ImageMagick (tools/make-bmp-fixtures.py), each against the same picture saved as a
// plain 24-bit file. The sixteen-bit pictures use colours that 5- and 6-bit fields hold exactly.
TEST_F(BmpLoad, EveryVariantOfAnotherWriterMatchesIts24BitReference) {
    struct Case {
        const wchar_t* file;
        WORD expectedBits;
    };
    const Case cases[] = {
        {L"bw-bmp3-1", 1},
        {L"bw-bmp2-1", 1},
        {L"bw-bmp3-1-topdown", 1},
        {L"duo-bmp3-1", 32},
        {L"duo-bmp2-1", 32},
        {L"sixteen-bmp3-4", 32},
        {L"sixteen-bmp2-4", 32},
        {L"sixteen-bmp5-4", 32},
        {L"sixteen-bmp3-4-topdown", 32},
        {L"many-bmp3-8", 32},
        {L"many-bmp2-8", 32},
        {L"many-bmp5-8", 32},
        {L"many-bmp3-8-topdown", 32},
        {L"many-bmp3-rle8", 32},
        {L"many-bmp5-rle8", 32},
        {L"direct-bmp2-24", 32},
        {L"direct-bmp5-24", 32},
        {L"direct-bmp3-24-topdown", 32},
        {L"direct-bmp3-32", 32},
        {L"direct-bmp3-32-topdown", 32},
        {L"direct-bmp5-32", 32},
        {L"direct-bmp5-565", 32},
        {L"direct-bmp5-555", 32},
        {L"direct-bmp5-1555", 32},
        {L"direct-bmp3-555", 32},
        {L"direct-bmp3-555-topdown", 32},
    };
    for (const Case& c : cases) {
        const std::wstring name = c.file;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // The part before the first hyphen names the picture: many-bmp3-8-topdown is compared with
        // many-ref24.bmp. A new fixture must keep to this naming or its reference is not found.
        const std::wstring picture = name.substr(0, name.find(L'-'));
        Surface reference(plat::LoadBitmapFile(DataFile(L"bmp/" + picture + L"-ref24.bmp")));
        Surface loaded(plat::LoadBitmapFile(DataFile(L"bmp/" + name + L".bmp")));
        ASSERT_TRUE(reference.Ok());
        ASSERT_TRUE(loaded.Ok());
        // The reference comes through the same loader as the file under test, so its size is also
        // held against fixed numbers.
        EXPECT_EQ(reference.width, 13);
        EXPECT_EQ(reference.height, 7);
        EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, c.expectedBits);
        EXPECT_TRUE(testsupport::SamePixels(loaded, reference));
    }
}

TEST_F(BmpLoad, BitFieldsTakeTheFilesOwnMasksAndShortPalettesEndInBlack) {
    // The red and blue masks of a 32-bit file swapped: red and blue change places.
    std::vector<uint8_t> swapped = ReadBytes(DataFile(L"bmp/direct-bmp5-32.bmp"));
    // 14 + 124 bytes of headers and 13 * 7 * 4 = 364 bytes of pixels make 502. This confirms that
    // the fixture is there and has its masks at 54, 58 and 62 before two of them are overwritten.
    ASSERT_EQ(swapped.size(), 502u);
    Put32(swapped, 54, 0x0000FF);
    Put32(swapped, 62, 0xFF0000);
    WriteBytes(folder.File(L"swapped.bmp"), swapped);
    Surface loaded(plat::LoadBitmapFile(folder.File(L"swapped.bmp")));
    Surface reference(plat::LoadBitmapFile(DataFile(L"bmp/direct-ref24.bmp")));
    ASSERT_TRUE(loaded.Ok());
    ASSERT_TRUE(reference.Ok());
    std::vector<COLORREF> expected = reference.Pixels();
    // Red and blue are exchanged in place and green stays, as its mask was not touched: 0x123456
    // becomes 0x563412.
    for (COLORREF& c : expected)
        c = RGB(GetBValue(c), GetGValue(c), GetRValue(c));
    EXPECT_TRUE(PixelsAre(loaded, expected));

    // An index past the palette entries the file holds reads as black.
    std::vector<uint8_t> shortPalette = MakeBmp(3, 2, kColourPicture, 8); // 6 entries, indices 0 to 5
    // Rows are 4 bytes and stored bottom-up, so the last 4 bytes of the file are the top row.
    // Index 7 lies beyond the six entries, and just pixel 0 of the expected picture turns black.
    shortPalette[shortPalette.size() - 4] = 7;                            // the top row's first pixel
    WriteBytes(folder.File(L"short.bmp"), shortPalette);
    Surface withShortPalette(plat::LoadBitmapFile(folder.File(L"short.bmp")));
    ASSERT_TRUE(withShortPalette.Ok());
    std::vector<COLORREF> expectedShort = kColourPicture;
    expectedShort[0] = B;
    EXPECT_TRUE(PixelsAre(withShortPalette, expectedShort));
}

// Hand-made streams of a 5 x 3 picture (rows padded to 8 pixels), bottom row first as streams go.
TEST_F(BmpLoad, RunLengthCodesSetTheirPixelsAndLeaveSkippedOnesBlack) {
    struct Case {
        const char* name;
        int bits;
        // Codes are byte pairs. A count above 0 repeats the second byte; after a 0, the second
        // byte means line end (0), end of picture (1), a move by the next two bytes (2), or that
        // many literal pixels (3 and up), padded to an even number of bytes.
        std::vector<uint8_t> stream;
        std::vector<std::string> expected; // top row first
    };
    // In the move case {1, 1} sets one pixel, leaving x at 1. {0, 2, 2, 1} goes 2 right and 1 up
    // to x = 3, where {2, 3} fills the end of the middle row: "...33". In RLE4, {5, 0x12}
    // alternates 1 and 2 to give 12121, and five literals take 3 bytes plus one of padding.
    const Case cases[] = {
        {"RLE8 runs, line ends and the end code",
         8,
         {2, 1, 3, 2, 0, 0, 5, 3, 0, 0, 1, 0, 4, 1, 0, 1},
         {"01111", "33333", "11222"}},
        {"RLE8 literals, odd ones padded to a word",
         8,
         {0, 3, 1, 2, 3, 0, 2, 0, 0, 0, 0, 5, 3, 2, 1, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1, 1, 0, 1},
         {"01231", "32103", "12300"}},
        {"an early line end leaves the rest of its row black",
         8,
         {2, 1, 0, 0, 0, 0, 5, 2, 0, 1},
         {"22222", ".....", "11..."}},
        {"a move skips pixels to the right and upwards",
         8,
         {1, 1, 0, 2, 2, 1, 2, 3, 0, 0, 1, 2, 0, 1},
         {"2....", "...33", "1...."}},
        {"an early end code leaves the rest of the picture black",
         8,
         {5, 1, 0, 1},
         {".....", ".....", "11111"}},
        {"runs and literals may code a row's padding, which is dropped",
         8,
         {8, 1, 0, 0, 0, 8, 2, 2, 2, 2, 2, 3, 3, 3, 0, 0, 0, 2, 8, 0, 0, 0, 0, 1},
         {".....", "22222", "11111"}},
        {"RLE4 runs take the two indices of their byte in turn",
         4,
         {5, 0x12, 0, 0, 4, 0x34, 0, 0, 3, 0xF0, 0, 1},
         {"f0f..", "3434.", "12121"}},
        {"RLE4 literals, padded to a word",
         4,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 3, 0x67, 0x80, 0, 0, 0, 4, 0xAB, 0xCD, 0, 1},
         {"abcd.", "678..", "12345"}},
        {"RLE4 moves and padding",
         4,
         {8, 0x11, 0, 0, 0, 2, 3, 1, 2, 0xEE, 1, 0xD0, 0, 1},
         {"...ee", ".....", "11111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 8-bit streams use indices 0 to 3 and get four entries; the 4-bit ones reach index f
        // and need all sixteen.
        const std::vector<COLORREF> palette(kRlePalette.begin(),
                                            kRlePalette.begin() + (c.bits == 8 ? 4 : 16));
        WriteBytes(folder.File(L"rle.bmp"), MakeRleBmp(5, 3, c.bits, palette, c.stream));
        Surface loaded(plat::LoadBitmapFile(folder.File(L"rle.bmp")));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, 32);
        EXPECT_TRUE(PixelsAre(loaded, RlePicture(c.expected)));
    }
}

TEST_F(BmpLoad, RunLengthCodesThatLeaveThePictureAreRefused) {
    struct Case {
        const char* name;
        int bits;
        std::vector<uint8_t> stream;
    };
    // A row may be filled to 8 pixels, its padded width, so {8, 1} is valid by itself but one more
    // pixel on that row is not. Upwards, the position just above the top row may be reached as
    // long as nothing is drawn there: the third line end of the three-row picture is accepted in
    // the padding case of the test before, and the fourth is refused here.
    const Case cases[] = {
        {"a run past the row's padding", 8, {9, 1, 0, 1}},
        {"a run that follows one ending on the padding", 8, {8, 1, 1, 1, 0, 1}},
        {"a literal past the row's padding", 8, {0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"a run above the picture", 8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
        {"a move past the row's padding", 8, {0, 2, 9, 0, 0, 1}},
        {"a move above the picture", 8, {0, 2, 0, 4, 0, 1}},
        {"a line end above the picture", 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"a move cut off", 8, {1, 1, 0, 2, 3}},
        {"a literal cut off", 8, {0, 5, 1, 2}},
        {"a code cut in half", 8, {1, 1, 5}},
        {"no end code after a run", 8, {5, 1, 0, 0, 5, 2}},
        {"no end code after a line end", 8, {5, 1, 0, 0}},
        {"an empty stream", 8, {}},
        {"an RLE4 run past the row's padding", 4, {9, 0x12, 0, 1}},
        {"an RLE4 literal past the row's padding", 4, {0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1}},
        {"an RLE4 literal cut off", 4, {0, 5, 0x12, 0x34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<COLORREF> palette(kRlePalette.begin(),
                                            kRlePalette.begin() + (c.bits == 8 ? 4 : 16));
        WriteBytes(folder.File(L"rle.bmp"), MakeRleBmp(5, 3, c.bits, palette, c.stream));
        // One bad code refuses the whole file: the pixels decoded before it are not handed out as
        // a partial picture.
        EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"rle.bmp")), HBITMAP{});
    }
}

TEST_F(BmpLoad, WhatIsNotAGoodFileGivesNoBitmap) {
    // This is a complete file of 54 + 4 * 12 = 102 bytes, so the damaged copies below fail for the
    // one thing changed in them.
    const std::vector<uint8_t> good = MakeBmp(4, 4, std::vector<COLORREF>(16, W), 24);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"the file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"not a BMP", badMagic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder.File(L"bad.bmp"), c.bytes);
        EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"bad.bmp")), HBITMAP{});
    }
    // A path that cannot be read as a file ends in the same null handle as bad contents, so
    // callers have one result to test for.
    EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"missing.bmp")), HBITMAP{});
    EXPECT_EQ(plat::LoadBitmapFile(folder.Path()), HBITMAP{}) << "a folder";
    // Loading by resource id reports failure in the same way, with a null handle.
    EXPECT_EQ(plat::LoadBitmapResource(31999), HBITMAP{});
}
