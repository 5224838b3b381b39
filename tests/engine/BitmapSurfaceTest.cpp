// The bitmap surface: its size after each kind of creation and after a failed one, and drawing it whole
// onto a target at any position.
#include "EngineTestSupport.h"
#include "engine/Picture.h"
#include "engine/cBitmap.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

using namespace enginetest;

// One surface goes through creations that work and creations that fail, in this order on purpose:
// each failure comes after a success, so the size it leaves behind can be told from a fresh 0 x 0.
TEST(BitmapSurface, SizeAndDCFollowEachCreationAndSurviveAFailedOne) {
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"wide.bmp"), 100, 50, Pattern(100, 50));
    cBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.hDC(), nullptr);

    ASSERT_TRUE(bitmap.CreateFromFile(folder.File(L"wide.bmp")));
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 50);
    EXPECT_TRUE(DcPixelsAre(bitmap.hDC(), 100, 50, Pattern(100, 50)));

    // A failed load drops the old DC but leaves the size alone, so 100 x 50 stands beside a null
    // hDC. Width and Height therefore do not tell whether there is a surface; hDC does.
    EXPECT_FALSE(bitmap.CreateFromFile(folder.File(L"missing.bmp")));
    EXPECT_EQ(bitmap.hDC(), nullptr);
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 50);

    ASSERT_TRUE(bitmap.CreateAtSize(9, 4));
    EXPECT_EQ(bitmap.Width(), 9);
    EXPECT_EQ(bitmap.Height(), 4);
    ASSERT_NE(bitmap.hDC(), nullptr);
    const COLORREF kRed = RGB(200, 30, 40);
    // (8, 3) is the last pixel of a 9 x 4 surface, so the call also shows that the surface reaches
    // its full size. A one-bit bitmap could not give this red back.
    plat::SetPixel(bitmap.hDC(), 8, 3, kRed); // a colour surface
    EXPECT_EQ(plat::GetPixel(bitmap.hDC(), 8, 3), kRed);

    // A Picture that holds no image fails like a file that is not there: the DC goes and the width
    // stays 9.
    EXPECT_FALSE(bitmap.CreateFromPicture(Picture()));
    EXPECT_EQ(bitmap.hDC(), nullptr);
    EXPECT_EQ(bitmap.Width(), 9);
}

TEST(BitmapSurface, CreateFromPictureCopiesThePicture) {
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"pic.bmp"), 5, 3, Pattern(5, 3));
    Picture pic = Picture::FromFile(folder.File(L"pic.bmp"));
    cBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromPicture(pic));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_TRUE(DcPixelsAre(bitmap.hDC(), 5, 3, Pattern(5, 3)));
}

TEST(BitmapSurface, RenderBitmapDrawsTheWholeSurfaceAtThePositionClippedToTheTarget) {
    struct Case {
        LONG lX, lY;
        bool defaultOpCode;
        // When true, the call leaves the operation out and the default is tested; OpCode is then 0
        // and only labels the trace.
        DWORD OpCode;
    };
    // The image is 6 x 4 and the target 16 x 16. At (12, 13) only its left 4 columns and top 3
    // rows land; at (-3, -2) only its right 3 columns and bottom 2 rows. (16, 0) and (-6, -4) lie
    // just outside, where an error of one pixel would show.
    const Case cases[] = {
        {0, 0, true, 0},   {5, 9, true, 0},        {-3, -2, true, 0},
        {12, 13, true, 0}, {16, 0, true, 0},       {-6, -4, true, 0},
        {-20, 3, true, 0}, {2, 3, false, SRCCOPY}, {2, 3, false, SRCINVERT},
    };
    const int kImageWidth = 6;
    const int kImageHeight = 4;
    const int kTarget = 16;
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"image.bmp"), kImageWidth, kImageHeight, Pattern(kImageWidth, kImageHeight));
    cBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromFile(folder.File(L"image.bmp")));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at (" << c.lX << ", " << c.lY << "), op " << c.OpCode);
        testsupport::Surface target(kTarget, kTarget);
        target.Fill(kSentinel);
        if (c.defaultOpCode)
            bitmap.RenderBitmap(target.dc, c.lX, c.lY);
        else
            bitmap.RenderBitmap(target.dc, c.lX, c.lY, c.OpCode);
        const Rect image{c.lX, c.lY, kImageWidth, kImageHeight};
        // Pixels outside the image must keep the sentinel. SRCINVERT XORs source with target, and
        // the target was filled with the sentinel, hence source ^ kSentinel; the default must act
        // as a plain copy.
        const auto expected = Table(kTarget, kTarget, [&](int x, int y) {
            if (!image.Contains(x, y))
                return kSentinel;
            const COLORREF source = PatternAt(x - c.lX, y - c.lY);
            return c.OpCode == SRCINVERT ? source ^ kSentinel : source;
        });
        EXPECT_TRUE(testsupport::PixelsAre(target, expected));
    }
}

TEST(BitmapSurface, RenderBitmapOfAnEmptyOrHalfMadeSurfaceDrawsNothing) {
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"image.bmp"), 4, 4, Pattern(4, 4));
    cBitmap never;
    cBitmap failed; // keeps the size of its earlier surface, but no surface
    ASSERT_TRUE(failed.CreateFromFile(folder.File(L"image.bmp")));
    EXPECT_FALSE(failed.CreateFromFile(folder.File(L"missing.bmp")));
    cBitmap halfMade; // a DC whose bitmap could not be made: far too large
    ASSERT_TRUE(halfMade.CreateFromFile(folder.File(L"image.bmp")));
    // The DC is made before the bitmap, so this failure leaves a non-null hDC, and the size stays
    // 4 x 4 from the load before. A check of hDC alone would not keep RenderBitmap from drawing
    // here.
    EXPECT_FALSE(halfMade.CreateAtSize(1000000, 1000000));
    EXPECT_NE(halfMade.hDC(), nullptr);
    EXPECT_EQ(halfMade.Width(), 4);
    for (const cBitmap* bitmap : {&never, &failed, &halfMade}) {
        testsupport::Surface target(8, 8);
        target.Fill(kSentinel);
        bitmap->RenderBitmap(target.dc, 0, 0);
        EXPECT_TRUE(testsupport::PixelsAre(target, std::vector<COLORREF>(64, kSentinel)));
    }
}
