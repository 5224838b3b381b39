// The background tile: when setting a file name loads, what is painted where, and the picture and render
// object paths.
#include "EngineTestSupport.h"
#include "engine/Picture.h"
#include "engine/QuillowError.h"
#include "engine/RenderTarget.h"
#include "engine/cTile.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

const int kImageWidth = 6;
const int kImageHeight = 4;
const int kTarget = 8;

class FakeRender final : public RenderTarget {
public:
    FakeRender(HDC hDC, double dScaleWidth, double dScaleHeight)
        : m_hDC(hDC), m_dScaleWidth(dScaleWidth), m_dScaleHeight(dScaleHeight) {}
    double ScaleWidth() const override { return m_dScaleWidth; }
    double ScaleHeight() const override { return m_dScaleHeight; }
    HDC hDC() const override { return m_hDC; }

private:
    HDC m_hDC;
    double m_dScaleWidth;
    double m_dScaleHeight;
};

// What TileDC paints onto a kTarget x kTarget sentinel target: the image of the given tag at (0, 0), or
// nothing (tag 0).
std::vector<COLORREF> Painted(int tag) {
    const Rect image{0, 0, kImageWidth, kImageHeight};
    return Table(kTarget, kTarget, [&](int x, int y) {
        return tag != 0 && image.Contains(x, y) ? PatternAt(x, y, tag) : kSentinel;
    });
}

::testing::AssertionResult Paints(cTile& tile, int tag) {
    testsupport::Surface target(kTarget, kTarget);
    target.Fill(kSentinel);
    tile.TileDC(target.dc, kTarget, kTarget);
    return testsupport::PixelsAre(target, Painted(tag));
}

void WriteImage(const std::wstring& path, int tag) {
    WriteBmp24(path, kImageWidth, kImageHeight, Pattern(kImageWidth, kImageHeight, tag));
}

} // namespace

TEST(Tile, FilenameLoadsOnlyAfterInitialiseAndOnlyWhenThePathChanges) {
    testsupport::TempFolder folder;
    const std::wstring a = folder.File(L"a.bmp");
    WriteImage(a, 10);
    testsupport::Surface window(4, 4);
    FakeRender render(window.dc, 60, 60);
    cTile tile;

    tile.Filename(a); // no render object yet: nothing is loaded and the name is not kept
    EXPECT_TRUE(Paints(tile, 0));
    tile.Initialise(&render);
    tile.Filename(a);
    EXPECT_TRUE(Paints(tile, 10));

    WriteImage(a, 20); // the same path again is not read again
    tile.Filename(a);
    EXPECT_TRUE(Paints(tile, 10));
}

TEST(Tile, AFailedLoadLeavesNoImageAndIsTriedAgain) {
    testsupport::TempFolder folder;
    const std::wstring a = folder.File(L"a.bmp");
    const std::wstring late = folder.File(L"late.bmp");
    WriteImage(a, 10);
    testsupport::Surface window(4, 4);
    FakeRender render(window.dc, 60, 60);
    cTile tile;
    tile.Initialise(&render);
    tile.Filename(a);

    tile.Filename(late);
    EXPECT_TRUE(Paints(tile, 0));
    WriteImage(late, 30);
    tile.Filename(late);
    EXPECT_TRUE(Paints(tile, 30));

    tile.Filename(folder.File(L"missing.bmp"));
    tile.Filename(a); // the old image went with the failed load: the old name loads again
    EXPECT_TRUE(Paints(tile, 10));
}

TEST(Tile, PictureAndAnEmptyNameForgetTheFileAndTheRenderObject) {
    testsupport::TempFolder folder;
    const std::wstring a = folder.File(L"a.bmp");
    WriteImage(a, 10);
    WriteImage(folder.File(L"pic.bmp"), 40);
    testsupport::Surface window(4, 4);
    FakeRender render(window.dc, 60, 60);
    cTile tile;
    tile.Initialise(&render);
    tile.Filename(a);

    WriteImage(a, 20);
    tile.Picture(Picture::FromFile(folder.File(L"pic.bmp")));
    EXPECT_TRUE(Paints(tile, 40));
    tile.Filename(a); // the render object was forgotten too
    EXPECT_TRUE(Paints(tile, 40));
    tile.Initialise(&render);
    tile.Filename(a); // and so was the name: the file is read again
    EXPECT_TRUE(Paints(tile, 20));

    tile.Filename(L"");
    EXPECT_TRUE(Paints(tile, 0));
    tile.Initialise(&render);
    tile.Filename(a);
    EXPECT_TRUE(Paints(tile, 20));

    tile.Picture(Picture()); // a picture that cannot be copied leaves an empty image
    EXPECT_TRUE(Paints(tile, 0));
}

// A stage of one monitor takes its part of a picture of every monitor: the image painted at a place given,
// negative included, and clipped by the target.
TEST(Tile, TileDCPaintsTheImageOnceAtTheOriginOrTheGivenPlaceWhateverSizeItIsTold) {
    testsupport::TempFolder folder;
    WriteImage(folder.File(L"a.bmp"), 10);
    testsupport::Surface window(4, 4);
    FakeRender render(window.dc, 60, 60);
    cTile tile;
    tile.Initialise(&render);
    tile.Filename(folder.File(L"a.bmp"));

    struct Case {
        int targetWidth, targetHeight;
        LONG lWidth, lHeight, lX, lY;
    };
    const Case cases[] = {{8, 8, 8, 8, 0, 0},  {8, 8, 100, 1, 0, 0}, {4, 3, 4, 3, 0, 0},
                          {13, 9, 2, 2, 0, 0}, {8, 8, 8, 8, -3, -2}, {13, 9, 13, 9, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.targetWidth << "x" << c.targetHeight << " told " << c.lWidth
                                          << "x" << c.lHeight << " at " << c.lX << "," << c.lY);
        testsupport::Surface target(c.targetWidth, c.targetHeight);
        target.Fill(kSentinel);
        if (c.lX == 0 && c.lY == 0)
            tile.TileDC(target.dc, c.lWidth, c.lHeight);
        else
            tile.TileDC(target.dc, c.lWidth, c.lHeight, c.lX, c.lY);
        const Rect image{c.lX, c.lY, kImageWidth, kImageHeight};
        const auto expected = Table(c.targetWidth, c.targetHeight, [&](int x, int y) {
            return image.Contains(x, y) ? PatternAt(x - c.lX, y - c.lY, 10) : kSentinel;
        });
        EXPECT_TRUE(testsupport::PixelsAre(target, expected));
    }
}

TEST(Tile, TileObjectPaintsIntoTheRenderObjectAndNeedsOne) {
    testsupport::TempFolder folder;
    WriteImage(folder.File(L"a.bmp"), 10);
    testsupport::Surface window(kTarget, kTarget);
    window.Fill(kSentinel);
    FakeRender render(window.dc, kTarget * plat::TwipsPerPixelX(), kTarget * plat::TwipsPerPixelY());
    cTile tile;
    EXPECT_THROW(tile.TileObject(), QuillowError);
    tile.Initialise(&render);
    tile.Filename(folder.File(L"a.bmp"));
    tile.TileObject();
    EXPECT_TRUE(testsupport::PixelsAre(window, Painted(10)));
}
