// The memory-surface helpers: what each making helper yields for colour and mask surfaces, what a failure
// leaves in the triple, and that releasing is safe to repeat.
#include "EngineTestSupport.h"
#include "engine/Picture.h"
#include "engine/mGDI.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Handle values that no helper may leave behind: each helper must clear its outputs first.
HDC StaleDC() {
    return reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7777));
}
HBITMAP StaleBitmap() {
    return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x8888));
}

struct Triple {
    HDC hDC = StaleDC();
    HBITMAP hBmp = StaleBitmap();
    HBITMAP hBmpOld = StaleBitmap();
    ~Triple() {
        if (hDC != StaleDC())
            mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
    }
};

WORD DisplayBitsPerPixel() {
    testsupport::Surface screenLike(1, 1);
    return testsupport::BitmapInfo(screenLike.bitmap).bmBitsPixel;
}

// A monochrome bitmap, selected nowhere, with black and white pixels from the table.
HBITMAP MakeMonoBitmap(int width, int height, const std::vector<COLORREF>& pixels) {
    testsupport::Surface mono(width, height, testsupport::Surface::Mono);
    mono.Fill(pixels);
    plat::SelectObject(mono.dc, mono.oldBitmap);
    HBITMAP hBmp = mono.bitmap;
    mono.bitmap = nullptr; // handed over to the caller
    mono.oldBitmap = nullptr;
    return hBmp;
}

std::vector<COLORREF> Checks(int width, int height) {
    return Table(width, height, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
}

} // namespace

TEST(MemoryBitmap, CreateBitmapDCMakesAColourOrAMonochromeSurfaceOfTheGivenSize) {
    struct Case {
        bool bMono;
        LONG lWidth, lHeight;
    };
    const Case cases[] = {{false, 5, 3}, {true, 5, 3}, {false, 1, 7}, {true, 17, 2}};
    const COLORREF kRed = RGB(200, 30, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bMono " << c.bMono << ", " << c.lWidth << "x" << c.lHeight);
        Triple t;
        ASSERT_TRUE(mGDI::CreateBitmapDC(c.bMono, t.hDC, t.hBmp, t.hBmpOld, c.lWidth, c.lHeight));
        ASSERT_NE(t.hDC, nullptr);
        ASSERT_NE(t.hBmpOld, nullptr);
        const BITMAP info = testsupport::BitmapInfo(t.hBmp);
        EXPECT_EQ(info.bmWidth, c.lWidth);
        EXPECT_EQ(info.bmHeight, c.lHeight);
        EXPECT_EQ(info.bmBitsPixel, c.bMono ? 1 : DisplayBitsPerPixel());
        // The bitmap is the one selected into the DC: drawing into the DC reaches it.
        plat::SetPixel(t.hDC, 0, 0, kRed);
        EXPECT_EQ(plat::GetPixel(t.hDC, 0, 0), c.bMono ? kBlack : kRed);
    }
}

TEST(MemoryBitmap, LoadBitmapDCHoldsTheFileAtItsOwnSizeWithEitherFlag) {
    testsupport::TempFolder folder;
    const std::wstring path = folder.File(L"sheet.bmp");
    WriteBmp24(path, 7, 5, Pattern(7, 5));
    for (bool bMono : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "bMono " << bMono);
        Triple t;
        ASSERT_TRUE(mGDI::LoadBitmapDC(bMono, path, t.hDC, t.hBmp, t.hBmpOld));
        ASSERT_NE(t.hBmpOld, nullptr);
        const BITMAP info = testsupport::BitmapInfo(t.hBmp);
        EXPECT_EQ(info.bmWidth, 7);
        EXPECT_EQ(info.bmHeight, 5);
        EXPECT_TRUE(DcPixelsAre(t.hDC, 7, 5, Pattern(7, 5)));
    }
}

TEST(MemoryBitmap, LoadBitmapDCOfAMissingFileFailsAndLeavesAllHandlesZero) {
    testsupport::TempFolder folder;
    for (bool bMono : {false, true}) {
        Triple t;
        EXPECT_FALSE(mGDI::LoadBitmapDC(bMono, folder.File(L"missing.bmp"), t.hDC, t.hBmp, t.hBmpOld));
        EXPECT_EQ(t.hDC, nullptr);
        EXPECT_EQ(t.hBmp, nullptr);
        EXPECT_EQ(t.hBmpOld, nullptr);
    }
}

TEST(MemoryBitmap, PictureBitmapDCCopiesThePictureAndLeavesItIntactAndSelectedNowhere) {
    struct Case {
        const char* name;
        bool bMono;
        bool monoPicture;
        bool monoCopy;
    };
    const Case cases[] = {
        {"colour picture, colour copy", false, false, false},
        {"colour picture, bMono keeps its format", true, false, false},
        {"monochrome picture, bMono keeps its format", true, true, true},
        {"monochrome picture, copied into the display's format", false, true, false},
    };
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"pic.bmp"), 6, 4, Pattern(6, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic = c.monoPicture ? Picture(MakeMonoBitmap(6, 4, Checks(6, 4)))
                                    : Picture::FromFile(folder.File(L"pic.bmp"));
        ASSERT_NE(pic.Handle(), nullptr);
        const std::vector<COLORREF> original = c.monoPicture ? Checks(6, 4) : Pattern(6, 4);
        Triple t;
        ASSERT_TRUE(mGDI::PictureBitmapDC(c.bMono, pic, t.hDC, t.hBmp, t.hBmpOld));
        ASSERT_NE(t.hBmp, pic.Handle());
        const BITMAP info = testsupport::BitmapInfo(t.hBmp);
        EXPECT_EQ(info.bmWidth, 6);
        EXPECT_EQ(info.bmHeight, 4);
        EXPECT_EQ(info.bmBitsPixel == 1, c.monoCopy);
        EXPECT_TRUE(DcPixelsAre(t.hDC, 6, 4, original));
        // Drawing into the copy leaves the picture alone, and the picture can be selected again.
        plat::BitBlt(t.hDC, 0, 0, 6, 4, nullptr, 0, 0, WHITENESS);
        EXPECT_EQ(BitmapPixels(pic.Handle()), original);
    }
}

TEST(MemoryBitmap, PictureBitmapDCOfAPictureWithoutImageFailsAndMakesNothing) {
    Picture empty;
    for (bool bMono : {false, true}) {
        Triple t;
        EXPECT_FALSE(mGDI::PictureBitmapDC(bMono, empty, t.hDC, t.hBmp, t.hBmpOld));
        EXPECT_EQ(t.hDC, nullptr);
        EXPECT_EQ(t.hBmp, nullptr);
        EXPECT_EQ(t.hBmpOld, nullptr);
    }
}

TEST(MemoryBitmap, DeleteBitmapDCEmptiesTheTripleOnceAndKeepsTheOldBitmapHandle) {
    HDC hDC = nullptr;
    HBITMAP hBmp = nullptr;
    HBITMAP hBmpOld = nullptr;
    mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld); // an empty triple: nothing at all
    EXPECT_EQ(hDC, nullptr);

    ASSERT_TRUE(mGDI::CreateBitmapDC(false, hDC, hBmp, hBmpOld, 4, 4));
    const HBITMAP hKeptOld = hBmpOld;
    mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
    EXPECT_EQ(hDC, nullptr);
    EXPECT_EQ(hBmp, nullptr);
    EXPECT_EQ(hBmpOld, hKeptOld);
    mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld); // the second call finds nothing to do
    EXPECT_EQ(hBmpOld, hKeptOld);

    // The next making helper clears the kept handle before anything else.
    EXPECT_FALSE(mGDI::LoadBitmapDC(false, L"", hDC, hBmp, hBmpOld));
    EXPECT_EQ(hBmpOld, nullptr);

    // A bitmap far too large fails after the DC was made: the lone DC is released like a whole surface.
    for (bool bMono : {false, true}) {
        EXPECT_FALSE(mGDI::CreateBitmapDC(bMono, hDC, hBmp, hBmpOld, 1000000, 1000000));
        EXPECT_NE(hDC, nullptr);
        EXPECT_EQ(hBmp, nullptr);
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        EXPECT_EQ(hDC, nullptr);
    }
}
