// What the simulated system does with files beyond what both sides share: top-down files load, damaged
// files are refused as the platform promises, and bitmap resources come from files a test names.
#include "TestSupport.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

using testsupport::Surface;

namespace {

// Writes bitmap files byte by byte into a temporary folder, takes them through the platform's load
// and save calls, and checks pixels, sizes and object counts. Loaded bitmaps are wrapped in a
// Surface so that their pixels can be compared. The colours differ so that a flipped or shifted
// picture cannot pass for the right one. The simulation is reset before each test, so counts and
// named resources start afresh.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class SimFiles : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    testsupport::TempFolder folder;
};

} // namespace

TEST_F(SimFiles, TopDownFilesLoadTheRightWayUp) {
    // The top row is red, green, blue and the bottom one white, red, green, so a picture loaded
    // upside down would begin with white.
    const std::vector<COLORREF> pixels = {kRed, kGreen, kBlue, kWhite, kRed, kGreen};
    // Rows are padded to four bytes, and a width of 3 needs padding at each depth: 9 bytes become
    // 12 at 24 bits, 3 become 4 at 8 bits, and 2 become 4 at 4 bits.
    for (int bits : {24, 8, 4}) {
        SCOPED_TRACE(bits);
        testsupport::WriteBytes(folder.File(L"top.bmp"), testsupport::MakeBmp(3, 2, pixels, bits, true));
        Surface loaded(plat::LoadBitmapFile(folder.File(L"top.bmp")));
        ASSERT_TRUE(loaded.Ok());
        EXPECT_TRUE(testsupport::PixelsAre(loaded, pixels));
    }
}

TEST_F(SimFiles, DamagedOrCompressedFilesAreRefused) {
    // The sound file has 54 bytes of headers and 4 rows of 12 bytes, 102 in all; each damaged copy
    // differs from it in one respect.
    const std::vector<uint8_t> good = testsupport::MakeBmp(4, 4, std::vector<COLORREF>(16, kWhite), 24);
    std::vector<uint8_t> rle = good;
    rle[30] = 1; // BI_RLE8, which only 8-bit files may use
    std::vector<uint8_t> noPlanes = good;
    // The plane count in the header, which the format requires to be 1.
    noPlanes[26] = 0;
    std::vector<uint8_t> offsetBeyond = good;
    // The offset of the pixels, moved from 54 to 200 in a file of 102 bytes.
    offsetBeyond[10] = 200;
    std::vector<uint8_t> oddHeader = good;
    oddHeader[14] = 64; // an OS/2 header size
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"the headers only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"compressed", rle},
        {"no planes", noPlanes},
        {"pixels beyond the end", offsetBeyond},
        {"an unknown header", oddHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(folder.File(L"bad.bmp"), c.bytes);
        EXPECT_EQ(plat::LoadBitmapFile(folder.File(L"bad.bmp")), HBITMAP{});
    }
    // A refused load must not leave a half-made bitmap behind.
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
}

TEST_F(SimFiles, SaveBitmapFileNeedsADcAndARectangle) {
    Surface source(3, 2);
    source.Fill(kRed);
    const std::wstring path = folder.File(L"saved.bmp");
    // Both refusals come before the first successful save, so that finding no file below proves
    // that neither wrote one.
    EXPECT_FALSE(plat::SaveBitmapFile(source.dc, 3, 0, path));
    EXPECT_FALSE(plat::SaveBitmapFile(0, 3, 2, path));
    EXPECT_EQ(plat::FindFirstFileName(path), L"") << "nothing was written";
    EXPECT_TRUE(plat::SaveBitmapFile(source.dc, 2, 1, path));
    // The file takes the size asked for, 2 x 1, and not the 3 x 2 of the source.
    EXPECT_EQ(testsupport::BitmapInfo(Surface(plat::LoadBitmapFile(path)).bitmap).bmWidth, 2);
    // As the system copies into a fresh bitmap: what lies beyond the surface comes out black.
    EXPECT_TRUE(plat::SaveBitmapFile(source.dc, 4, 1, path));
    EXPECT_TRUE(
        testsupport::PixelsAre(Surface(plat::LoadBitmapFile(path)), {kRed, kRed, kRed, RGB(0, 0, 0)}));
}

TEST_F(SimFiles, ABitmapResourceIsAFreshCopyOfItsFileAtEveryLoad) {
    testsupport::WriteBytes(folder.File(L"preview.bmp"), testsupport::MakeBmp(2, 1, {kRed, kBlue}, 24));
    // A number without a file assigned gives a null handle.
    EXPECT_EQ(plat::LoadBitmapResource(101), HBITMAP{});
    sim::SetBitmapResource(101, folder.File(L"preview.bmp"));
    Surface first(plat::LoadBitmapResource(101));
    Surface second(plat::LoadBitmapResource(101));
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(second.Ok());
    EXPECT_NE(first.bitmap, second.bitmap);
    // Draws into the first copy only; the second keeps its red pixel, so the two loads share no
    // pixels.
    plat::SetPixel(first.dc, 0, 0, kGreen);
    EXPECT_TRUE(testsupport::PixelsAre(second, {kRed, kBlue}));
}
