// What the engine holds of the simulated system: every surface it makes is freed when it is made again and
// when its owner goes, failures leave nothing behind, and no screen DC stays borrowed.
#include "EngineTestSupport.h"
#include "engine/Picture.h"
#include "engine/QuillowError.h"
#include "engine/RenderTarget.h"
#include "engine/cBitmap.h"
#include "engine/cSprite.h"
#include "engine/cSpriteBitmaps.h"
#include "engine/cTile.h"
#include "engine/mGDI.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace {

// A surface is one memory DC and one bitmap.
const int kSurface = 2;

// Every test starts on a fresh simulation and ends with the check that no screen DC is still
// borrowed. The tests compare LiveGdiObjects with a base count they take themselves, so only what
// comes after the base matters.
class EngineResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the sheet is written and before a test takes its base count, so
        // nothing from an earlier test is counted.
        sim::Reset(64, 48);
        WriteBmp24(folder.File(L"sheet.bmp"), 8, 4, Pattern(8, 4));
    }
    void TearDown() override { EXPECT_EQ(sim::BorrowedDCs(), 0); }

    std::wstring File(const wchar_t* name) const { return folder.File(name); }

    testsupport::TempFolder folder;
};

// The least a tile can be initialised with: no size and no DC. It is enough because the tile test
// only loads and drops images and never draws.
class NoRender final : public RenderTarget {
public:
    double ScaleWidth() const override { return 0; }
    double ScaleHeight() const override { return 0; }
    HDC hDC() const override { return nullptr; }
};

} // namespace

TEST_F(EngineResources, TheHelpersGiveBackTheScreenDCAndReleaseEverythingTheyMake) {
    Picture pic = Picture::FromFile(File(L"sheet.bmp"));
    // Taken after the picture is loaded, so whatever the picture itself holds is part of the base.
    const int base = sim::LiveGdiObjects();
    for (bool bMono : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "bMono " << bMono);
        HDC hDC = nullptr;
        HBITMAP hBmp = nullptr;
        HBITMAP hBmpOld = nullptr;
        ASSERT_TRUE(mGDI::CreateBitmapDC(bMono, hDC, hBmp, hBmpOld, 4, 4));
        EXPECT_EQ(sim::BitsPerPixel(hBmp), bMono ? 1 : 32);
        EXPECT_EQ(sim::SelectedBitmap(hDC), hBmp);
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        EXPECT_EQ(sim::BorrowedDCs(), 0);
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        EXPECT_EQ(sim::LiveGdiObjects(), base);

        ASSERT_TRUE(mGDI::LoadBitmapDC(bMono, File(L"sheet.bmp"), hDC, hBmp, hBmpOld));
        EXPECT_EQ(sim::BorrowedDCs(), 0);
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        // No DeleteBitmapDC follows the failed load, so the count is back at base only if the
        // helper itself frees what it had made.
        EXPECT_FALSE(mGDI::LoadBitmapDC(bMono, File(L"missing.bmp"), hDC, hBmp, hBmpOld));
        EXPECT_EQ(sim::LiveGdiObjects(), base);

        // The scratch DC goes; the copy stays until it is released.
        ASSERT_TRUE(mGDI::PictureBitmapDC(bMono, pic, hDC, hBmp, hBmpOld));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        EXPECT_EQ(sim::BorrowedDCs(), 0);
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        // A second release of the same variables must do nothing: the count stays at base and does
        // not fall below it.
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        EXPECT_EQ(sim::LiveGdiObjects(), base);
    }
}

TEST_F(EngineResources, ABitmapSurfaceHoldsOneSurfaceAtATime) {
    Picture pic = Picture::FromFile(File(L"sheet.bmp"));
    const int base = sim::LiveGdiObjects();
    {
        cBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateAtSize(4, 4));
        // Creating again must free the 4 x 4 surface first: the count is base + 2, where a leak
        // would give base + 4.
        ASSERT_TRUE(bitmap.CreateAtSize(5, 5));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        ASSERT_TRUE(bitmap.CreateFromPicture(pic));
        ASSERT_TRUE(bitmap.CreateFromFile(File(L"sheet.bmp")));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        EXPECT_FALSE(bitmap.CreateFromFile(File(L"missing.bmp")));
        EXPECT_EQ(sim::LiveGdiObjects(), base);
        EXPECT_FALSE(bitmap.CreateAtSize(1000000, 1000000));
        EXPECT_EQ(sim::LiveGdiObjects(), base + 1); // a DC without its bitmap
        // The lone DC of the failed attempt is freed here too; if it were kept, the count would be
        // base + 3.
        ASSERT_TRUE(bitmap.CreateAtSize(4, 4));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        // The block ends on a half-made surface, so the destructor is tested on a DC without its
        // bitmap.
        EXPECT_FALSE(bitmap.CreateAtSize(1000000, 1000000));
    }
    EXPECT_EQ(sim::LiveGdiObjects(), base);
}

TEST_F(EngineResources, ASheetRecreatedAfterAFailureKeepsNothingOfTheFailedAttempt) {
    WriteBmp24(File(L"mask.bmp"), 8, 4, std::vector<COLORREF>(32, kWhite));
    const int base = sim::LiveGdiObjects();
    const int kSheetSurfaces = 3 * kSurface; // sheet, mask and working surface
    {
        cSpriteBitmaps sheet;
        ASSERT_TRUE(sheet.CreateFromFile(File(L"sheet.bmp"), 2, 1, L"", kGreen));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSheetSurfaces); // the mask builder's scratch surface is gone
        ASSERT_TRUE(sheet.CreateFromFile(File(L"sheet.bmp"), 2, 1, File(L"mask.bmp")));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSheetSurfaces);

        // The sheet, mask and working surface of the earlier success are released before the load
        // is tried, so a failure at the first step leaves nothing.
        EXPECT_FALSE(sheet.CreateFromFile(File(L"missing.bmp"), 2, 1, L"", kGreen));
        EXPECT_EQ(sim::LiveGdiObjects(), base);
        // The sheet is loaded before its mask, so a mask that cannot be loaded leaves one surface
        // behind.
        EXPECT_FALSE(sheet.CreateFromFile(File(L"sheet.bmp"), 2, 1, File(L"missing.bmp")));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface); // the sheet waits for the next release
        // Zero cells across throws once the sheet and its mask exist but before the working
        // surface does: 2 surfaces, so base + 4. The sheet left by the failure above is already
        // gone, or there would be 3.
        EXPECT_THROW(sheet.CreateFromFile(File(L"sheet.bmp"), 0, 1, L"", kGreen), QuillowError);
        EXPECT_EQ(sim::LiveGdiObjects(), base + 2 * kSurface);
        ASSERT_TRUE(sheet.CreateFromFile(File(L"sheet.bmp"), 2, 1, L"", kGreen));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSheetSurfaces);
        // The last attempt throws as well, so the destructor has to clean up a partly made sheet
        // for the count to return to base.
        EXPECT_THROW(sheet.CreateFromFile(File(L"sheet.bmp"), 2, 0, L"", kGreen), QuillowError);
    }
    EXPECT_EQ(sim::LiveGdiObjects(), base);
}

TEST_F(EngineResources, SpritesFreeTheirBufferAndTheLastOneFreesTheSharedSheet) {
    // Taken before the sheet is made, so the final check covers the shared sheet as well as the
    // sprites' buffers.
    const int base = sim::LiveGdiObjects();
    auto sheet = std::make_shared<cSpriteBitmaps>();
    ASSERT_TRUE(sheet->CreateFromFile(File(L"sheet.bmp"), 2, 1, L"", kGreen));
    const int withSheet = sim::LiveGdiObjects();
    {
        cSprite first;
        cSprite second;
        first.SpriteData(sheet);
        second.SpriteData(sheet);
        first.Create(nullptr);
        // Creating the same sprite again must replace its buffer. Two sprites hold 2 surfaces, 4
        // objects; a kept first buffer would make it 6.
        first.Create(nullptr);
        second.Create(nullptr);
        EXPECT_EQ(sim::LiveGdiObjects(), withSheet + 2 * kSurface);
        // This drops the test's own reference. From here the sheet lives only through the two
        // sprites and goes with the second one destroyed.
        sheet.reset(); // the sprites keep it alive
        EXPECT_EQ(sim::LiveGdiObjects(), withSheet + 2 * kSurface);
    }
    EXPECT_EQ(sim::LiveGdiObjects(), base);
}

TEST_F(EngineResources, ATileHoldsOneImageAndDropsItWithAnEmptyName) {
    // Declared outside the block so that it outlives the tile, which is given its address.
    NoRender render;
    Picture pic = Picture::FromFile(File(L"sheet.bmp"));
    const int base = sim::LiveGdiObjects();
    {
        cTile tile;
        tile.Initialise(&render);
        tile.Filename(File(L"sheet.bmp"));
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
        tile.Filename(L"");
        EXPECT_EQ(sim::LiveGdiObjects(), base);
        tile.Picture(pic);
        // Setting the picture twice must leave one copy: base + 2, not base + 4.
        tile.Picture(pic);
        EXPECT_EQ(sim::LiveGdiObjects(), base + kSurface);
    }
    EXPECT_EQ(sim::LiveGdiObjects(), base);
}

TEST_F(EngineResources, ASpriteStartsAWholeScreenUpAndLeftOfTheScreenItIsOn) {
    // A size other than the fixture's 64 x 48, set before the sprite is constructed. The sprite
    // gets no sheet and no Create, so -100 and -70 come from its constructor reading the current
    // screen size.
    sim::Reset(100, 70);
    cSprite sprite;
    EXPECT_EQ(sprite.PreviousX(), -100);
    EXPECT_EQ(sprite.PreviousY(), -70);
}
