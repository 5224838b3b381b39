// BMP files: loading every depth the saver may meet, saving the 24-bit files it writes, and staying safe on
// damaged files. The shared checker and encoder are tested directly; loading and saving go through the
// platform, with the same expectations for the simulation and the real system.
#include "platform/BmpFile.h"
#include "tests/TestSupport.h"

#include <climits>
#include <cstring>
#include <random>

using testsupport::BitmapInfo;
using testsupport::MakeBmp;
using testsupport::PixelsAre;
using testsupport::PlatformTest;
using testsupport::ReadBytes;
using testsupport::Surface;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;

// 3 x 2: an odd width, so that every depth has padding at the end of its rows.
const std::vector<COLORREF> kColourPicture = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF, 0x808080};
// With black as 0 the rows read 0 1 1 and 1 0 0, so inverted bits or swapped rows alone would
// already change the picture.
const std::vector<COLORREF> kBlackAndWhitePicture = {B, W, W, W, B, B};

// Reads four bytes at the offset, lowest first, as BMP headers store their numbers. The top byte
// is cast before the shift because a uint8_t promotes to a signed int, and 0x80 or more shifted by
// 24 would run into its sign bit. The caller must make sure that at + 3 lies inside the vector.
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The counterpart of Get32: overwrites four bytes in place without growing the vector or checking
// the range. Two neighbouring 16-bit fields can be set in one call: 1 | 2 << 16 at offset 26
// writes 01 00 02 00, one plane and 2 bits.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Loads the file; a bitmap, if there is one, must be whole and usable. Returns whether there was one.
bool LoadsSafely(const std::wstring& path) {
    // The bitmap belongs to this function from here on, so each path below must end in exactly one
    // deletion.
    const HBITMAP bitmap = plat::LoadBitmapFile(path);
    if (!bitmap)
        return false;
    const BITMAP info = BitmapInfo(bitmap);
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_GT(info.bmHeight, 0);
    // The loader hands out two depths only: 1 for monochrome pictures, 32 for everything else.
    EXPECT_TRUE(info.bmBitsPixel == 1 || info.bmBitsPixel == 32) << info.bmBitsPixel;
    {
        // The inner block limits the life of the DC. Reading the bottom right pixel reaches the
        // far corner of the bitmap, so a size that promises more than the pixel memory holds has a
        // chance to show.
        Surface surface(bitmap);
        EXPECT_NE(plat::GetPixel(surface.dc, surface.width - 1, surface.height - 1), CLR_INVALID);
        surface.bitmap = nullptr; // deleted below, after the DC has let it go
    }
    // GDI refuses to delete a bitmap that is still selected into a DC, so this has to come after
    // the block above has closed.
    EXPECT_TRUE(plat::DeleteObject(bitmap));
    return true;
}

} // namespace

// Googletest makes a new fixture for each test, so no test sees another's files. The loops inside
// a test reuse one file name and rely on WriteBytes replacing the previous content.
class BmpFiles : public PlatformTest {
protected:
    TempFolder folder;
};

TEST_F(BmpFiles, LoadEveryDepthBottomUpAndTopDown) {
    struct Case {
        int bits;
        bool topDown;
    };
    const Case cases[] = {{1, false}, {4, false}, {8, false}, {24, false}, {32, false},
                          {1, true},  {4, true},  {8, true},  {24, true},  {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << (c.topDown ? "top-down" : "bottom-up"));
        // One bit per pixel can tell only two colours apart, so that depth gets the black and
        // white picture.
        const std::vector<COLORREF>& picture = c.bits == 1 ? kBlackAndWhitePicture : kColourPicture;
        const std::wstring path = folder.File(L"depth.bmp");
        // The picture is given top row first in both cases and only its storage order differs, so
        // the same pixels are expected back either way.
        WriteBytes(path, MakeBmp(3, 2, picture, c.bits, c.topDown));

        Surface loaded(plat::LoadBitmapFile(path));
        ASSERT_TRUE(loaded.Ok());
        const BITMAP info = BitmapInfo(loaded.bitmap);
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        // The 1-bit file keeps its depth because its palette is black, then white; the other
        // depths are all widened to 32 bits.
        EXPECT_EQ(info.bmBitsPixel, c.bits == 1 ? 1 : 32);
        EXPECT_TRUE(PixelsAre(loaded, picture));
    }
}

TEST_F(BmpFiles, OneBitFileIsMonochromeOnlyWithABlackThenWhitePalette) {
    struct Case {
        const char* name;
        std::vector<COLORREF> palette;
        std::vector<COLORREF> picture;
        WORD expectedBits;
    };
    // A monochrome bitmap has no palette of its own, so bit 0 can only stand for black and bit 1
    // for white. With the entries swapped or coloured, the loader has to go to 32 bits to keep the
    // colours. The red and blue picture has the same 0 1 1, 1 0 0 pattern as the black and white
    // one.
    const Case cases[] = {
        {"black, white", {B, W}, kBlackAndWhitePicture, 1},
        {"white, black", {W, B}, kBlackAndWhitePicture, 32},
        {"red, blue", {0x0000FF, 0xFF0000}, {0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}, 32},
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

TEST_F(BmpFiles, MonochromeFileLoadsWithWhiteAsBitOne) {
    // Bit 1 is white: copied to colour it takes the destination's background colour.
    WriteBytes(folder.File(L"mask.bmp"), MakeBmp(3, 2, kBlackAndWhitePicture, 1));
    Surface mask(plat::LoadBitmapFile(folder.File(L"mask.bmp")));
    Surface colour(3, 2);
    ASSERT_TRUE(mask.Ok());
    // In a copy from monochrome to colour, 1 bits take the background colour and 0 bits the text
    // colour. Two colours that are neither black nor white prove that the bits were translated:
    // the first row, black white white, must arrive as red green green.
    plat::SetBkColor(colour.dc, 0x00FF00);
    plat::SetTextColor(colour.dc, 0x0000FF);
    EXPECT_TRUE(plat::BitBlt(colour.dc, 0, 0, 3, 2, mask.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(PixelsAre(colour, {0x0000FF, 0x00FF00, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF}));
}

TEST_F(BmpFiles, SavedFileIsA24BitBottomUpPictureThatLoadsBack) {
    Surface original(5, 3);
    const std::vector<COLORREF> picture = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, // top row
                                           0xFFFFFF, 0x000000, 0x808080, 0x010203, 0xFEFDFC,
                                           0xABCDEF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x7F7F7F};
    original.Fill(picture);
    const std::wstring path = folder.File(L"saved.bmp");
    // The old content is longer than the 102 bytes of the new file, so a save that left its tail
    // in place would fail the size check below.
    WriteBytes(path, std::vector<uint8_t>(1000, 0xAA)); // replaced, not overwritten in part
    ASSERT_TRUE(plat::SaveBitmapFile(original.dc, 5, 3, path));

    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 54u + 16 * 3); // rows of 15 bytes padded to 16
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Get32(bytes, 2), bytes.size());
    EXPECT_EQ(Get32(bytes, 10), 54u);
    EXPECT_EQ(Get32(bytes, 14), 40u);
    EXPECT_EQ(Get32(bytes, 18), 5u);
    EXPECT_EQ(Get32(bytes, 22), 3u) << "positive: bottom-up";
    // Planes and bit count are 16-bit fields side by side at 26 and 28, so one 32-bit read covers
    // both, with the planes in the low half.
    EXPECT_EQ(Get32(bytes, 26), 1u | 24u << 16) << "one plane, 24 bits";
    EXPECT_EQ(Get32(bytes, 30), 0u) << "BI_RGB";
    // The first stored row is the bottom one, each pixel blue, green, red.
    const uint8_t firstPixel[] = {0xAB, 0xCD, 0xEF};
    // The bottom left pixel is 0xABCDEF. A COLORREF holds blue in its third byte and red in its
    // lowest, which makes AB the blue that comes first in the file.
    EXPECT_EQ(std::memcmp(&bytes[54], firstPixel, 3), 0);

    Surface loaded(plat::LoadBitmapFile(path));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, 32);
    EXPECT_TRUE(testsupport::SamePixels(loaded, original));
}

TEST_F(BmpFiles, SavesTheTopLeftPartOfColourAndMonochromeSurfaces) {
    Surface colour(3, 3), mono(3, 3, Surface::Mono);
    colour.Fill({0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 0xABCDEF, W, W, W});
    mono.Fill({W, B, W, B, W, B, B, B, B});
    struct Case {
        const char* name;
        const Surface& surface;
        std::vector<COLORREF> expected;
    };
    // From each 3 x 3 surface the 2 x 2 save must take entries 0, 1, 3 and 4. Reading the pixels
    // as one run would give 0, 1, 2 and 3 instead, and the colours are chosen so that this shows.
    const Case cases[] = {
        {"colour", colour, {0x0000FF, 0x00FF00, 0x123456, 0x654321}},
        {"monochrome", mono, {W, B, B, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File(L"part.bmp");
        ASSERT_TRUE(plat::SaveBitmapFile(c.surface.dc, 2, 2, path));
        Surface loaded(plat::LoadBitmapFile(path));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, 32) << "a 24-bit file loads in colour";
        EXPECT_TRUE(PixelsAre(loaded, c.expected));
    }
}

TEST_F(BmpFiles, NamesMatchInAnyLetterCase) {
    Surface surface(2, 1);
    surface.Fill({0x0000FF, 0x00FF00});
    ASSERT_TRUE(plat::SaveBitmapFile(surface.dc, 2, 1, folder.File(L"Background.BMP")));
    EXPECT_EQ(plat::FindFirstFileName(folder.File(L"background.bmp")), L"Background.BMP");
    // Saving under another spelling replaces the stored file and keeps its name.
    ASSERT_TRUE(plat::SaveBitmapFile(surface.dc, 1, 1, folder.File(L"BACKGROUND.bmp")));
    // The second save is only 1 x 1, so the load below also tells whether the content was
    // replaced: it must find the single red pixel, not the earlier two.
    EXPECT_EQ(plat::FindFirstFileName(folder.File(L"*.bmp")), L"Background.BMP");
    Surface loaded(plat::LoadBitmapFile(folder.File(L"bAcKgRoUnD.bMp")));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(PixelsAre(loaded, {0x0000FF}));
    EXPECT_TRUE(plat::DeleteFileW(folder.File(L"background.bmp")));
    EXPECT_EQ(plat::FindFirstFileName(folder.File(L"background.bmp")), L"");
}

TEST_F(BmpFiles, MissingOrEmptyFilesGiveNoBitmap) {
    WriteBytes(folder.File(L"empty.bmp"), {});
    EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"missing.bmp")), nullptr);
    EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"empty.bmp")), nullptr);
    EXPECT_EQ(plat::LoadBitmapFile(folder.Path()), nullptr) << "a folder";
    EXPECT_EQ(plat::LoadBitmapResource(31999), nullptr);
    Surface surface(1, 1);
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(plat::SaveBitmapFile(surface.dc, 1, 1, folder.File(L"no such folder") + L"\\x.bmp"));
}

TEST_F(BmpFiles, EveryTruncatedFileLoadsSafely) {
    for (const int bits : {1, 8, 24}) {
        const std::vector<uint8_t> whole =
            MakeBmp(3, 2, bits == 1 ? kBlackAndWhitePicture : kColourPicture, bits);
        const std::wstring path = folder.File(L"truncated.bmp");
        // Runs from the empty file to one byte short of the whole. For 8 bits that is 0 to 85, as
        // the file has 54 header bytes, 24 of palette and 8 of pixels. Either outcome is accepted
        // here, as long as a bitmap that comes back is usable.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message()
                         << bits << " bits, " << length << " of " << whole.size() << " bytes");
            WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
            LoadsSafely(path);
        }
    }
}

TEST_F(BmpFiles, CorruptedHeadersLoadSafely) {
    const std::vector<uint8_t> valid = MakeBmp(3, 2, kColourPicture, 8);
    struct Patch {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Each value replaces four bytes. At offset 26 it therefore sets planes and bit count
    // together, which is why "planes 2" repeats the 8 bits it wants to keep. No outcome is listed,
    // because some of these fields may be ignored by a loader and the file still load.
    const Patch patches[] = {
        {"width 0", 18, 0},
        {"negative width", 18, static_cast<uint32_t>(-3)},
        {"huge width", 18, 0x7FFFFFFF},
        {"height 0", 22, 0},
        {"most negative height", 22, 0x80000000},
        {"width x height overflows", 18, 0x10000},
        {"planes 0, 16 bits", 26, 16u << 16},
        {"planes 2", 26, 2u | 8u << 16},
        {"2 bits", 26, 1u | 2u << 16},
        {"64 bits", 26, 1u | 64u << 16},
        {"run-length compression", 30, 1},
        {"unknown compression", 30, 0xFFFF},
        {"header size 0", 14, 0},
        {"header size 12", 14, 12},
        {"header size past the end", 14, 0xFFFFFFF0},
        {"pixels past the end", 10, 0x1000},
        {"pixels far past the end", 10, 0xFFFFFFF0},
        {"huge palette", 46, 0xFFFFFFFF},
        {"image size lies", 34, 0xFFFFFFFF},
        {"file size lies", 2, 0xFFFFFFFF},
    };
    const std::wstring path = folder.File(L"corrupt.bmp");
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        // A fresh copy each time, so that exactly one patch is in effect and a failure points to
        // it.
        std::vector<uint8_t> bytes = valid;
        Put32(bytes, patch.offset, patch.value);
        WriteBytes(path, bytes);
        LoadsSafely(path);
    }
    // Both dimensions past the limits at once, as 32 bits wide rows that would overflow a 32-bit stride.
    std::vector<uint8_t> wide = MakeBmp(3, 2, kColourPicture, 32);
    // Rows of 0x7FFFFFFF pixels at 4 bytes each take 8589934588 bytes; cut to 32 bits that would
    // become 4294967292.
    Put32(wide, 18, 0x7FFFFFFF);
    Put32(wide, 22, 0x7FFFFFFF);
    WriteBytes(path, wide);
    LoadsSafely(path);
}

TEST_F(BmpFiles, RandomlyDamagedFilesLoadSafely) {
    const std::vector<uint8_t> valid = MakeBmp(3, 2, kColourPicture, 4);
    const std::wstring path = folder.File(L"damaged.bmp");
    // The fixed seed makes each run damage the files in the same way, so a failing round can be
    // repeated.
    std::mt19937 random(20240611);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<uint8_t> bytes = valid;
        // Mostly the headers and palette, where a flip changes how the rest is read.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            // Three times out of four the flip lands in the first 70 bytes: the 54 of the headers
            // and the first four palette entries. Otherwise it may land anywhere in the 86 bytes.
            // Two flips can hit the same bit and cancel out.
            const size_t at = random() % 4 ? random() % 70 : random() % bytes.size();
            bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        WriteBytes(path, bytes);
        loaded += LoadsSafely(path) ? 1 : 0;
    }
    // Flips in the pixels or in fields nobody reads leave a loadable file: the loop saw both outcomes.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 300);
}

// ---- The shared checker and encoder -------------------------------------------------------------------

TEST(BmpFileLayout, ReadsTheFieldsOfAValidFile) {
    struct Case {
        int bits;
        bool topDown;
        size_t expectedStride;
        int expectedPaletteEntries;
        bool expectedMonochrome;
    };
    // Strides are the row's bits rounded up to whole groups of 4 bytes: 3 pixels take 3, 12 or 24
    // bits at the indexed depths, all giving 4; 9 bytes at 24 bits give 12; 12 bytes at 32 bits
    // stay 12. The palette counts are those the file declares, 6 for the colour picture, not the
    // 16 or 256 its depth could address.
    const Case cases[] = {
        {1, false, 4, 2, true},   {4, true, 4, 6, false},    {8, false, 4, 6, false},
        {24, true, 12, 0, false}, {32, false, 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits");
        const std::vector<uint8_t> file =
            MakeBmp(3, 2, c.bits == 1 ? kBlackAndWhitePicture : kColourPicture, c.bits, c.topDown);
        BmpFile::Layout layout;
        ASSERT_TRUE(BmpFile::ReadLayout(file, layout));
        EXPECT_EQ(layout.width, 3);
        EXPECT_EQ(layout.height, 2);
        EXPECT_EQ(layout.topDown, c.topDown);
        EXPECT_EQ(layout.bitsPerPixel, c.bits);
        EXPECT_EQ(layout.stride, c.expectedStride);
        EXPECT_EQ(layout.paletteEntries, c.expectedPaletteEntries);
        EXPECT_EQ(layout.pixelOffset, 54u + 4 * c.expectedPaletteEntries);
        EXPECT_EQ(layout.monochrome, c.expectedMonochrome);
    }
}

TEST(BmpFileLayout, RefusesFilesWhoseFieldsDoNotFit) {
    const std::vector<uint8_t> valid =
        MakeBmp(3, 2, kColourPicture, 8); // 6 palette entries, 54 + 24 + 8 bytes
    struct Patch {
        const char* name;
        size_t offset;
        uint32_t value;
        bool accepted;
    };
    // The made file has its palette at 54 to 77 and its pixels at 78 to 85, which decides the
    // close cases. A seventh palette entry would end at 82, inside the pixels; pixels starting at
    // 79 would end at 87, past the 86 bytes. Two entries leave a gap before the pixels, which is
    // allowed, and offset 0 is read as "right after the palette".
    const Patch patches[] = {
        {"as made", 0, 'B' | 'M' << 8 | static_cast<uint32_t>(valid[2]) << 16, true},
        {"magic", 0, 'M' | 'B' << 8, false},
        {"header size 12", 14, 12, false},
        {"V5 header past the end", 14, 124, false},
        {"width 0", 18, 0, false},
        {"negative width", 18, static_cast<uint32_t>(-1), false},
        {"width 16385", 18, 16385, false},
        {"height 0", 22, 0, false},
        {"height -16384", 22, static_cast<uint32_t>(-16384), false},
        {"most negative height", 22, 0x80000000, false},
        {"planes 2", 26, 2u | 8u << 16, false},
        {"16 bits", 26, 1u | 16u << 16, false},
        {"bit fields at 8 bits", 30, 3, false},
        {"palette of 256 entries", 46, 256, false},
        {"palette of 7 entries", 46, 7, false},
        {"palette of 2 entries", 46, 2, true},
        {"pixels right after the palette by offset 0", 10, 0, true},
        {"pixels inside the palette", 10, 60, false},
        {"last row cut", 10, 54 + 24 + 1, false},
        {"offset far past the end", 10, 0xFFFFFFF0, false},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        std::vector<uint8_t> bytes = valid;
        Put32(bytes, patch.offset, patch.value);
        BmpFile::Layout layout;
        EXPECT_EQ(BmpFile::ReadLayout(bytes, layout), patch.accepted);
        // Canonical signals refusal by an empty result, and must do so for exactly the files that
        // ReadLayout turns down.
        EXPECT_EQ(BmpFile::Canonical(bytes).empty(), !patch.accepted);
    }
    // The size limit counts pixels too: 16384 x 16384 is a side within bounds but four times the pixels.
    std::vector<uint8_t> square = valid;
    Put32(square, 18, 16384);
    Put32(square, 22, 16384);
    // The file really gets its 268435456 pixel bytes, one per pixel, so it cannot be refused for
    // being too short and only the limit on the pixel count is left to reject it.
    square.resize(54 + 24 + size_t{16384} * 16384);
    BmpFile::Layout layout;
    EXPECT_FALSE(BmpFile::ReadLayout(square, layout));
    for (size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(BmpFile::ReadLayout(std::vector<uint8_t>(valid.begin(), valid.begin() + length), layout))
            << length << " bytes";
}

TEST(BmpFileLayout, CanonicalFileIsBottomUpWithAFullPalette) {
    const std::vector<uint8_t> topDown = MakeBmp(3, 2, kColourPicture, 4, true);
    const std::vector<uint8_t> canonical = BmpFile::Canonical(topDown);
    BmpFile::Layout layout;
    ASSERT_TRUE(BmpFile::ReadLayout(canonical, layout));
    EXPECT_FALSE(layout.topDown);
    EXPECT_EQ(layout.paletteEntries, 16);
    EXPECT_EQ(layout.pixelOffset, 54u + 16 * 4);
    // 54 header bytes, 64 of palette and two rows of 4 bytes make 126. The comparisons below use
    // these positions, so the size has to hold before they run.
    ASSERT_EQ(canonical.size(), layout.pixelOffset + 2 * 4);
    // The same palette entries, the missing ones black; the rows swapped.
    EXPECT_TRUE(std::equal(topDown.begin() + 54, topDown.begin() + 54 + 24, canonical.begin() + 54));
    EXPECT_TRUE(std::all_of(canonical.begin() + 54 + 24, canonical.begin() + 54 + 64,
                            [](uint8_t b) { return b == 0; }));
    // The last 4 bytes of a top-down file are its bottom row, which must now come first, at 118;
    // the top row moves to the end.
    EXPECT_TRUE(std::equal(topDown.end() - 4, topDown.end(), canonical.begin() + 54 + 64));
    EXPECT_TRUE(std::equal(topDown.end() - 8, topDown.end() - 4, canonical.end() - 4));
}

TEST(BmpFileEncode, WritesRowsBottomUpInBlueGreenRedWithPadding) {
    // Each byte has a value of its own, so any swap of channels, pixels or rows shows: 0x030201 is
    // red 1, green 2, blue 3 and must be stored as 03 02 01.
    const std::vector<uint8_t> file = BmpFile::EncodeBmp24(2, 2, {0x030201, 0x060504, 0x090807, 0x0C0B0A});
    const std::vector<uint8_t> expectedPixels = {
        0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0, 0, // bottom row first, padded to 8 bytes
        0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,
    };
    ASSERT_EQ(file.size(), 54u + 16);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), expectedPixels);
    EXPECT_EQ(Get32(file, 34), 16u) << "image size";

    EXPECT_TRUE(BmpFile::EncodeBmp24(2, 2, {1, 2, 3}).empty()) << "too few pixels";
    EXPECT_TRUE(BmpFile::EncodeBmp24(0, 2, {}).empty());
    // The product of -1 and -1 is 1, which matches the one pixel given, so comparing the count
    // alone would let this through; the sides have to be tested themselves.
    EXPECT_TRUE(BmpFile::EncodeBmp24(-1, -1, {1}).empty());
}
