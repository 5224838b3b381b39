// The sprite sheet: its cell grid, transparent drawing through a built or a given mask (with and without
// the working surface), what creation does to the sheet's own pixels, which cells show anything, and the
// failures of creation and of drawing from a sheet without a grid.
#include "EngineTestSupport.h"
#include "engine/Picture.h"
#include "engine/QuillowError.h"
#include "engine/cSpriteBitmaps.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

const int kSheetTag = 77;

// Draws one cell with its top-left pixel at (0, 0) of a sentinel target and checks every target pixel:
// the cell's pixels come from the sheet at the expected origin (as far as that lies on the sheet), all
// others stay sentinel.
struct GeometryCase {
    const char* name;
    int sheetWidth, sheetHeight;
    LONG columns, rows, cell;
    LONG cellWidth, cellHeight;
    int originX, originY;
};

} // namespace

TEST(SpriteSheet, CellGridAndCellOrigins) {
    const GeometryCase cases[] = {
        {"4x1 of 120, cell 1", 120, 6, 4, 1, 1, 30, 6, 0, 0},
        {"4x1 of 120, cell 4", 120, 6, 4, 1, 4, 30, 6, 90, 0},
        {"4x1 of 122, cell 4: the two rightmost columns belong to no cell", 122, 6, 4, 1, 4, 30, 6, 90, 0},
        {"1x5, cell 3", 8, 50, 1, 5, 3, 8, 10, 0, 20},
        {"3x2 with a spare row, cell 4 starts the second row", 30, 21, 3, 2, 4, 10, 10, 0, 10},
        {"3x2 with a spare row, cell 6", 30, 21, 3, 2, 6, 10, 10, 20, 10},
        {"4x1, cell 0 lies left of cell 1, off the sheet", 120, 6, 4, 1, 0, 30, 6, -30, 0},
    };
    const int kTargetWidth = 32;
    const int kTargetHeight = 12;
    testsupport::TempFolder folder;
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.File(L"grid.bmp");
        WriteBmp24(path, c.sheetWidth, c.sheetHeight, Pattern(c.sheetWidth, c.sheetHeight, kSheetTag));
        cSpriteBitmaps sheet;
        ASSERT_TRUE(sheet.CreateFromFile(path, c.columns, c.rows));
        EXPECT_EQ(sheet.CellWidth(), c.cellWidth);
        EXPECT_EQ(sheet.CellHeight(), c.cellHeight);

        testsupport::Surface target(kTargetWidth, kTargetHeight);
        target.Fill(kSentinel);
        sheet.DirectBltSprite(target.dc, 0, 0, c.cell);
        const Rect cell{0, 0, c.cellWidth, c.cellHeight};
        const Rect onSheet{-c.originX, -c.originY, c.sheetWidth, c.sheetHeight};
        const auto expected = Table(kTargetWidth, kTargetHeight, [&](int x, int y) {
            const bool drawn = cell.Contains(x, y) && onSheet.Contains(x, y);
            return drawn ? PatternAt(c.originX + x, c.originY + y, kSheetTag) : kSentinel;
        });
        EXPECT_TRUE(testsupport::PixelsAre(target, expected));
    }
}

namespace {

// A 10 x 4 sheet of two 5 x 4 cells holding green, white and other colours.
const int kCellWidth = 5;
const int kCellHeight = 4;
const int kSheetWidth = 2 * kCellWidth;

COLORREF SheetAt(int x, int y) {
    if ((x + y) % 3 == 0)
        return kGreen;
    if ((x * y) % 4 == 1)
        return kWhite;
    return PatternAt(x, y, 60);
}

std::vector<COLORREF> SheetPixels() {
    return Table(kSheetWidth, kCellHeight, SheetAt);
}

// The same sheet made ready for a separate mask: white where it is transparent (green above).
std::vector<COLORREF> WhitenedSheetPixels() {
    return Table(kSheetWidth, kCellHeight,
                 [](int x, int y) { return SheetAt(x, y) == kGreen ? kWhite : SheetAt(x, y); });
}

// White where the sheet above is opaque, black where it is green.
std::vector<COLORREF> MaskPixels() {
    return Table(kSheetWidth, kCellHeight,
                 [](int x, int y) { return SheetAt(x, y) == kGreen ? kBlack : kWhite; });
}

enum class MaskSource { BuiltFromGreen, BuiltFromWhite, SeparateBitmap };
enum class SheetSource { File, Picture };

struct Fixture {
    testsupport::TempFolder folder;
    Fixture() {
        WriteBmp24(folder.File(L"sheet.bmp"), kSheetWidth, kCellHeight, SheetPixels());
        WriteBmp24(folder.File(L"whitened.bmp"), kSheetWidth, kCellHeight, WhitenedSheetPixels());
        WriteBmp24(folder.File(L"mask.bmp"), kSheetWidth, kCellHeight, MaskPixels());
    }

    bool Create(cSpriteBitmaps& sheet, SheetSource source, MaskSource mask) const {
        const bool separate = mask == MaskSource::SeparateBitmap;
        const std::wstring sheetFile = folder.File(separate ? L"whitened.bmp" : L"sheet.bmp");
        const COLORREF key = mask == MaskSource::BuiltFromGreen ? kGreen : kWhite;
        if (source == SheetSource::File)
            return sheet.CreateFromFile(sheetFile, 2, 1, separate ? folder.File(L"mask.bmp") : L"", key);
        const Picture pic = Picture::FromFile(sheetFile);
        const Picture maskPic = Picture::FromFile(folder.File(L"mask.bmp"));
        return sheet.CreateFromPicture(pic, 2, 1, separate ? &maskPic : nullptr, key);
    }
};

// What drawing cell 2 at (lX, lY) onto a target patterned with tag 200 must give.
std::vector<COLORREF> ExpectedCell2Drawing(int targetSize, LONG lX, LONG lY, COLORREF transparent) {
    const Rect cell{lX, lY, kCellWidth, kCellHeight};
    return Table(targetSize, targetSize, [&](int x, int y) {
        const COLORREF background = PatternAt(x, y, 200);
        if (!cell.Contains(x, y))
            return background;
        const COLORREF sheetPixel = SheetAt(kCellWidth + x - lX, y - lY);
        return sheetPixel == transparent ? background : sheetPixel;
    });
}

} // namespace

TEST(SpriteSheet, TransparentDrawIsPixelExactForEveryMaskSourceWithAndWithoutTheWorkingSurface) {
    struct Position {
        LONG lX, lY;
    };
    const Position positions[] = {{6, 5}, {-2, -1}, {13, 14}};
    const int kTarget = 16;
    Fixture fixture;
    for (MaskSource mask :
         {MaskSource::BuiltFromGreen, MaskSource::BuiltFromWhite, MaskSource::SeparateBitmap}) {
        for (SheetSource source : {SheetSource::File, SheetSource::Picture}) {
            cSpriteBitmaps sheet;
            ASSERT_TRUE(fixture.Create(sheet, source, mask));
            // A white pixel that is not of the key colour stays opaque: only the key is see-through.
            const COLORREF transparent = mask == MaskSource::BuiltFromWhite ? kWhite : kGreen;
            for (bool bUseBuildDC : {true, false}) {
                for (const Position& p : positions) {
                    SCOPED_TRACE(::testing::Message()
                                 << "mask source " << static_cast<int>(mask) << ", sheet source "
                                 << static_cast<int>(source) << ", bUseBuildDC " << bUseBuildDC << ", at ("
                                 << p.lX << ", " << p.lY << ")");
                    testsupport::Surface target(kTarget, kTarget);
                    target.Fill(Pattern(kTarget, kTarget, 200));
                    sheet.TransparentDraw(target.dc, p.lX, p.lY, 2, bUseBuildDC);
                    EXPECT_TRUE(testsupport::PixelsAre(
                        target, ExpectedCell2Drawing(kTarget, p.lX, p.lY, transparent)));
                }
            }
        }
    }
}

TEST(SpriteSheet, AKeyOtherThanWhiteTurnsTheSheetWhiteThereAndWhiteLeavesItAsLoaded) {
    struct Case {
        COLORREF key;
        COLORREF greenShowsAs;
    };
    const Case cases[] = {{kGreen, kWhite}, {kWhite, kGreen}};
    Fixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << std::hex << c.key);
        cSpriteBitmaps sheet;
        ASSERT_TRUE(sheet.CreateFromFile(fixture.folder.File(L"sheet.bmp"), 2, 1, L"", c.key));
        testsupport::Surface target(kSheetWidth, kCellHeight);
        target.Fill(kSentinel);
        sheet.DirectBltSprite(target.dc, 0, 0, 1);
        sheet.DirectBltSprite(target.dc, kCellWidth, 0, 2);
        const auto expected = Table(kSheetWidth, kCellHeight, [&](int x, int y) {
            return SheetAt(x, y) == kGreen ? c.greenShowsAs : SheetAt(x, y);
        });
        EXPECT_TRUE(testsupport::PixelsAre(target, expected));
    }
}

TEST(SpriteSheet, FailedCreationsReportOrThrowAndTheSheetCanBeCreatedAgain) {
    struct Case {
        const char* name;
        const wchar_t* sheetFile;
        const wchar_t* maskFile;
        LONG columns, rows;
        bool throws;
    };
    const Case cases[] = {
        {"missing sheet file", L"missing.bmp", L"", 2, 1, false},
        {"missing mask file", L"whitened.bmp", L"missing.bmp", 2, 1, false},
        {"zero columns", L"sheet.bmp", L"", 0, 1, true},
        {"zero rows", L"sheet.bmp", L"", 2, 0, true},
    };
    Fixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSpriteBitmaps sheet;
        const std::wstring mask = *c.maskFile ? fixture.folder.File(c.maskFile) : L"";
        if (c.throws)
            EXPECT_THROW(
                sheet.CreateFromFile(fixture.folder.File(c.sheetFile), c.columns, c.rows, mask, kGreen),
                QuillowError);
        else
            EXPECT_FALSE(
                sheet.CreateFromFile(fixture.folder.File(c.sheetFile), c.columns, c.rows, mask, kGreen));

        ASSERT_TRUE(sheet.CreateFromFile(fixture.folder.File(L"sheet.bmp"), 2, 1, L"", kGreen));
        testsupport::Surface target(16, 16);
        target.Fill(Pattern(16, 16, 200));
        sheet.TransparentDraw(target.dc, 3, 4, 2, true);
        EXPECT_TRUE(testsupport::PixelsAre(target, ExpectedCell2Drawing(16, 3, 4, kGreen)));
    }
    cSpriteBitmaps fromNothing;
    EXPECT_FALSE(fromNothing.CreateFromPicture(Picture(), 2, 1));
}

TEST(SpriteSheet, DrawingFromASheetWithoutAGridThrowsBeforeDrawingAnything) {
    Fixture fixture;
    cSpriteBitmaps never;
    cSpriteBitmaps failed;
    EXPECT_FALSE(failed.CreateFromFile(fixture.folder.File(L"missing.bmp"), 2, 1, L"", kGreen));
    cSpriteBitmaps noColumns;
    EXPECT_THROW(noColumns.CreateFromFile(fixture.folder.File(L"sheet.bmp"), 0, 1, L"", kGreen),
                 QuillowError);
    for (cSpriteBitmaps* sheet : {&never, &failed, &noColumns}) {
        testsupport::Surface target(8, 8);
        target.Fill(kSentinel);
        EXPECT_THROW(sheet->TransparentDraw(target.dc, 0, 0, 1, true), QuillowError);
        EXPECT_THROW(sheet->TransparentDraw(target.dc, 0, 0, 1, false), QuillowError);
        EXPECT_THROW(sheet->DirectBltSprite(target.dc, 0, 0, 1), QuillowError);
        EXPECT_THROW(sheet->CellShows(1), QuillowError);
        EXPECT_TRUE(testsupport::PixelsAre(target, std::vector<COLORREF>(64, kSentinel)));
    }
}

// Cells of odd sizes, so that folding the mask onto one row or column meets odd halves; the lone opaque
// pixels sit in the corners a fold handles last. Each cell's ink is the rectangle around its opaque pixels. A
// cell number outside the grid shows only what of it lies on the sheet: nothing at all for cell 0 (left of
// cell 1) or a cell past the last row, something for one that reaches into spare pixels.
TEST(SpriteSheet, KnowsWhichCellsShowAnything) {
    const int kW = 7;
    const int kH = 5;
    const int kSpareRows = 1; // below the grid: the cells of a third row reach into them
    struct Cell {
        int number;
        std::vector<std::pair<int, int>> opaque; // pixels within the cell; all others transparent
    };
    const Cell cells[] = {
        {1, {}},
        {2, {{kW - 1, kH - 1}}},
        {3, {{0, 0}}},
        {4, {{1, 3}, {5, 1}, {2, 2}}},
        {5, {{3, 2}, {6, 0}}},
        {6, {{0, kH - 1}}},
    };
    for (const COLORREF key : {kGreen, kWhite}) {
        SCOPED_TRACE(key == kGreen ? "green key" : "white key");
        testsupport::TempFolder folder;
        const auto pixels = Table(3 * kW, 2 * kH + kSpareRows, [&](int x, int y) {
            if (y >= 2 * kH)
                return key;
            const Cell& cell = cells[(y / kH) * 3 + x / kW];
            for (const auto& p : cell.opaque)
                if (p.first == x % kW && p.second == y % kH)
                    return PatternAt(x, y, 90);
            return key;
        });
        WriteBmp24(folder.File(L"cells.bmp"), 3 * kW, 2 * kH + kSpareRows, pixels);
        cSpriteBitmaps sheet;
        ASSERT_TRUE(sheet.CreateFromFile(folder.File(L"cells.bmp"), 3, 2, L"", key));
        for (const Cell& cell : cells) {
            PixelRect ink;
            for (const auto& p : cell.opaque) {
                const PixelRect pixel = PixelRect::At(p.first, p.second, 1, 1);
                ink = ink.Empty() ? pixel : ink.Union(pixel);
            }
            EXPECT_EQ(sheet.CellShows(cell.number), !cell.opaque.empty()) << "cell " << cell.number;
            EXPECT_EQ(sheet.CellInk(cell.number), ink) << "cell " << cell.number;
        }
        EXPECT_FALSE(sheet.CellShows(0));
        EXPECT_FALSE(sheet.CellShows(-5));
        EXPECT_TRUE(sheet.CellShows(7));
        EXPECT_EQ(sheet.CellInk(7), PixelRect::At(0, 0, kW, kH)); // not looked into: the whole cell
        EXPECT_FALSE(sheet.CellShows(10));
    }
}
