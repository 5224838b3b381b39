// Saving the desktop snapshot as a BMP file and finding it again: the 24-bit files the saver writes, the
// part of a surface they hold, and file names that match in any letter case. The same expectations hold
// for the simulation and for the real system.
#include "TestSupport.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"

#include <cstring>

using testsupport::BitmapInfo;
using testsupport::Get32;
using testsupport::PixelsAre;
using testsupport::PlatformTest;
using testsupport::ReadBytes;
using testsupport::Surface;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;

} // namespace

class BmpSave : public PlatformTest {
protected:
    TempFolder folder;
};

TEST_F(BmpSave, SavedFileIsA24BitBottomUpPictureThatLoadsBack) {
    struct Case {
        int width, height;
        std::vector<COLORREF> picture; // top row first
        size_t expectedSize;
        // COLORREF keeps red in the low byte, 0x00BBGGRR, while the file stores blue first. In the
        // 5 x 3 case the bottom row starts at index 2 * 5 = 10 of the picture, 0xABCDEF, so its
        // bytes are AB, CD, EF.
        std::vector<uint8_t> expectedFirstPixel; // blue, green, red of the bottom row's first pixel
    };
    // Neither width gives a row that is a multiple of four bytes, so a saver that left out the
    // padding would fail the size check. 54 is the 14-byte file header plus the 40-byte info
    // header.
    const Case cases[] = {
        {5,
         3,
         {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 0xFFFFFF, 0x000000, 0x808080, 0x010203, 0xFEFDFC,
          0xABCDEF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x7F7F7F},
         54 + 16 * 3, // rows of 15 bytes padded to 16
         {0xAB, 0xCD, 0xEF}},
        {3,
         2,
         {RGB(1, 2, 3), RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250), W, B},
         54 + 2 * 12, // rows of 9 bytes padded to 12
         {250, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Surface original(c.width, c.height);
        original.Fill(c.picture);
        const std::wstring path = folder.File(L"saved.bmp");
        // 1000 bytes are more than either picture needs (102 and 78), so a tail left from the old
        // content would show in the size.
        WriteBytes(path, std::vector<uint8_t>(1000, 0xAA)); // replaced, not overwritten in part
        ASSERT_TRUE(plat::SaveBitmapFile(original.dc, c.width, c.height, path));

        const std::vector<uint8_t> bytes = ReadBytes(path);
        // Fatal on a mismatch, since the direct indexing below reaches byte 56.
        ASSERT_EQ(bytes.size(), c.expectedSize);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Get32(bytes, 2), bytes.size());
        EXPECT_EQ(Get32(bytes, 10), 54u);
        EXPECT_EQ(Get32(bytes, 14), 40u);
        EXPECT_EQ(Get32(bytes, 18), static_cast<uint32_t>(c.width));
        EXPECT_EQ(Get32(bytes, 22), static_cast<uint32_t>(c.height)) << "positive: bottom-up";
        // Two 16-bit fields are read at once: the planes at offset 26 in the low half and the bits
        // per pixel at 28 in the high half, together 0x00180001.
        EXPECT_EQ(Get32(bytes, 26), 1u | 24u << 16) << "one plane, 24 bits";
        EXPECT_EQ(Get32(bytes, 30), 0u) << "BI_RGB";
        EXPECT_EQ(std::memcmp(&bytes[54], c.expectedFirstPixel.data(), 3), 0);

        Surface loaded(plat::LoadBitmapFile(path));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_EQ(BitmapInfo(loaded.bitmap).bmBitsPixel, 32);
        EXPECT_TRUE(testsupport::SamePixels(loaded, original));
    }
}

TEST_F(BmpSave, SavesTheTopLeftPartOfColourAndMonochromeSurfaces) {
    // Both surfaces are 3 x 3 and only 2 x 2 is saved, so the expected pixels are those at indexes
    // 0, 1, 3 and 4. Taking the first four in a row instead would give 0xFF0000 as the third
    // colour.
    Surface colour(3, 3), mono(3, 3, Surface::Mono);
    colour.Fill({0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 0xABCDEF, W, W, W});
    mono.Fill({W, B, W, B, W, B, B, B, B});
    struct Case {
        const char* name;
        const Surface& surface;
        std::vector<COLORREF> expected;
    };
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

TEST_F(BmpSave, FailsWhenTheFileCannotBeWritten) {
    Surface surface(1, 1);
    EXPECT_FALSE(plat::SaveBitmapFile(surface.dc, 1, 1, folder.File(L"no such folder") + L"\\x.bmp"));
    EXPECT_FALSE(plat::SaveBitmapFile(surface.dc, 1, 1, folder.Path())) << "a folder";
}

TEST_F(BmpSave, NamesMatchInAnyLetterCaseAndKeepTheirStoredSpelling) {
    const std::wstring dir = folder.Path() + L"\\";
    // Two pixels now and one in the second save, so the picture loaded further down tells which
    // save it came from.
    Surface surface(2, 1);
    surface.Fill({0x0000FF, 0x00FF00});
    ASSERT_TRUE(plat::SaveBitmapFile(surface.dc, 2, 1, dir + L"Background.BMP"));
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"Background.BMP");
    // Saving under another spelling replaces the stored file and keeps its name.
    ASSERT_TRUE(plat::SaveBitmapFile(surface.dc, 1, 1, dir + L"BACKGROUND.bmp"));
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"Background.BMP");
    Surface loaded(plat::LoadBitmapFile(dir + L"bAcKgRoUnD.bMp"));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(PixelsAre(loaded, {0x0000FF}));

    // A second file that the *.bmp pattern has to pass over and the ?.TXT pattern has to find,
    // again in the other letter case.
    WriteBytes(folder.File(L"a.txt"), {1});
    EXPECT_EQ(plat::FindFirstFileName(dir + L"*.bmp"), L"Background.BMP");
    EXPECT_EQ(plat::FindFirstFileName(dir + L"?.TXT"), L"a.txt");
    EXPECT_EQ(plat::FindFirstFileName(dir + L"other.bmp"), L"");

    // Deleting ignores the letter case as well: the file is stored as Background.BMP, and once it
    // is gone the next spelling finds nothing to delete.
    EXPECT_TRUE(plat::DeleteFileW(dir + L"BACKGROUND.BMP"));
    EXPECT_FALSE(plat::DeleteFileW(dir + L"background.bmp")) << "already gone";
    EXPECT_EQ(plat::FindFirstFileName(dir + L"background.bmp"), L"");
}
