// The sprite: its start state, movement, saving and restoring the stage under it, which rectangles reach
// the screen, and what it does without a sheet.
#include "EngineTestSupport.h"
#include "engine/QuillowError.h"
#include "engine/cSprite.h"
#include "engine/cSpriteBitmaps.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace {

// Side of the square stage in most tests. It decides which positions overhang: a cell 6 wide at x
// = 29 covers 29 to 34, so only columns 29 to 31 exist.
const int kStage = 32;

// A sheet of one opaque w x h cell in a single colour, from a file in the folder.
std::shared_ptr<cSpriteBitmaps> SolidSheet(const testsupport::TempFolder& folder, int width, int height,
                                           COLORREF color) {
    // The name is fixed, so a second call in the same folder replaces the file that the first
    // sheet was loaded from.
    const std::wstring path = folder.File(L"solid.bmp");
    WriteBmp24(path, width, height, std::vector<COLORREF>(static_cast<size_t>(width) * height, color));
    auto sheet = std::make_shared<cSpriteBitmaps>();
    // One column by one row makes the cell as large as the whole image. EXPECT is used because
    // ASSERT needs a function returning void; after a failed load the sheet is still returned.
    EXPECT_TRUE(sheet->CreateFromFile(path, 1, 1, L"", kGreen));
    return sheet;
}

} // namespace

TEST(Sprite, StartsWithNothingAndRemembersDrawingsAWholeScreenUpAndLeft) {
    cSprite sprite;
    // The start value lies a whole screen outside, so the copy of the "previous" rectangle after a
    // first drawing touches no visible pixel.
    EXPECT_EQ(sprite.PreviousX(), -plat::ScreenWidth());
    EXPECT_EQ(sprite.PreviousY(), -plat::ScreenHeight());
    EXPECT_FALSE(sprite.BltInTwo());
    EXPECT_EQ(sprite.X(), 0);
    EXPECT_EQ(sprite.Y(), 0);
    EXPECT_EQ(sprite.XDir(), 0);
    EXPECT_EQ(sprite.YDir(), 0);
    EXPECT_EQ(sprite.Cell(), 0);
    EXPECT_FALSE(sprite.Active());
    EXPECT_EQ(sprite.Width(), 0);
    EXPECT_EQ(sprite.Height(), 0);
}

TEST(Sprite, SpriteDataTakesTheCellSizeAndIncrementPositionOnlyMovesTheLogicalPosition) {
    testsupport::TempFolder folder;
    cSprite sprite;
    sprite.SpriteData(SolidSheet(folder, 6, 5, RGB(9, 9, 200)));
    EXPECT_EQ(sprite.Width(), 6);
    EXPECT_EQ(sprite.Height(), 5);
    // A second sheet replaces the size taken from the first, even where a side shrinks (6 to 3)
    // while the other grows (5 to 7).
    sprite.SpriteData(SolidSheet(folder, 3, 7, RGB(9, 9, 200)));
    EXPECT_EQ(sprite.Width(), 3);
    EXPECT_EQ(sprite.Height(), 7);

    sprite.X(40);
    sprite.Y(11);
    sprite.XDir(-8);
    sprite.YDir(0);
    // Two steps of -8 take X from 40 to 24; the direction 0 leaves Y at 11.
    sprite.IncrementPosition();
    sprite.IncrementPosition();
    EXPECT_EQ(sprite.X(), 24);
    EXPECT_EQ(sprite.Y(), 11);
    // Only a drawing moves the previous position, so both values still have their start values
    // here.
    EXPECT_EQ(sprite.PreviousX(), -plat::ScreenWidth());
    EXPECT_EQ(sprite.PreviousY(), -plat::ScreenHeight());
    EXPECT_FALSE(sprite.BltInTwo());
}

TEST(Sprite, RestoreBackgroundPutsBackExactlyTheStagePixelsSavedAtTheDrawingPlace) {
    struct Case {
        LONG lX, lY;
    };
    // Inside, and partly off each edge of the stage.
    const Case cases[] = {{5, 7}, {-3, -2}, {29, 12}, {10, 30}, {-5, 29}};
    testsupport::TempFolder folder;
    cSprite sprite;
    sprite.SpriteData(SolidSheet(folder, 6, 4, RGB(250, 10, 10)));
    // Create must follow SpriteData, since it throws while there is no sheet. It prepares the
    // buffer that StoreBackground saves into.
    sprite.Create(nullptr);
    testsupport::Surface stage(kStage, kStage);
    stage.Fill(Pattern(kStage, kStage));
    // One sprite serves all cases, so each store has to replace the one before. With a 6 x 4 cell,
    // (-3, -2) leaves 3 x 2 pixels on the stage, and (-5, 29) leaves only column 0 in rows 29 to
    // 31.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at (" << c.lX << ", " << c.lY << ")");
        // The store has to come before the drawing; the other way round it would save the sprite's
        // own pixels and the restore would put the sprite back.
        sprite.StoreBackground(stage.dc, c.lX, c.lY);
        sprite.TransparentDraw(stage.dc, c.lX, c.lY, 1, false);
        // Without this check a drawing that painted nothing would let the restore check below
        // pass.
        EXPECT_FALSE(testsupport::PixelsAre(stage, Pattern(kStage, kStage))); // the sprite shows
        sprite.RestoreBackground(stage.dc);
        EXPECT_TRUE(testsupport::PixelsAre(stage, Pattern(kStage, kStage)));
    }
}

TEST(Sprite, RestoreBackgroundNeedsAStoreSinceTheLastCreateAndGoesWhereTheSpriteWasDrawn) {
    testsupport::TempFolder folder;
    const COLORREF kRed = RGB(250, 10, 10);
    cSprite sprite;
    sprite.SpriteData(SolidSheet(folder, 4, 4, kRed));
    sprite.Create(nullptr);
    testsupport::Surface stage(16, 16);
    stage.Fill(Pattern(16, 16));

    // Drawing without a store first: it sets the place (2, 2), which every later RestoreBackground
    // in this test aims at.
    sprite.TransparentDraw(stage.dc, 2, 2, 1, false);
    sprite.RestoreBackground(stage.dc); // nothing stored yet
    const Rect drawn{2, 2, 4, 4};
    // The expected stage while nothing has been restored: red in columns and rows 2 to 5, the
    // pattern elsewhere.
    const auto patternWithSprite =
        Table(16, 16, [&](int x, int y) { return drawn.Contains(x, y) ? kRed : PatternAt(x, y); });
    EXPECT_TRUE(testsupport::PixelsAre(stage, patternWithSprite));

    sprite.StoreBackground(stage.dc, 9, 10); // saved at one place ...
    // The second Create drops the saved pixels but not the drawing place, as the last restore of
    // this test shows.
    sprite.Create(nullptr);                  // ... and forgotten again
    sprite.RestoreBackground(stage.dc);
    EXPECT_TRUE(testsupport::PixelsAre(stage, patternWithSprite));

    // Saved at (9, 10), last drawn at (2, 2): the saved pixels go to (2, 2).
    sprite.StoreBackground(stage.dc, 9, 10);
    sprite.RestoreBackground(stage.dc);
    // The offsets are the store place minus the drawing place: 9 - 2 = 7 and 10 - 2 = 8. So pixel
    // (2, 2) gets the pattern of (9, 10) and (5, 5) that of (12, 13). The saved area does not
    // touch the red square, so it holds pure pattern.
    const auto savedPixelsAtTheDrawing = Table(16, 16, [&](int x, int y) {
        return drawn.Contains(x, y) ? PatternAt(x + 7, y + 8) : PatternAt(x, y);
    });
    EXPECT_TRUE(testsupport::PixelsAre(stage, savedPixelsAtTheDrawing));
}

TEST(Sprite, WithoutABufferTheSpriteStillDrawsButCannotEraseItself) {
    testsupport::TempFolder folder;
    const COLORREF kRed = RGB(250, 10, 10);
    cSprite sprite;
    sprite.SpriteData(SolidSheet(folder, 4, 4, kRed)); // no Create
    testsupport::Surface stage(16, 16);
    stage.Fill(Pattern(16, 16));
    // With no buffer, storing and restoring do nothing and throw nothing; only the drawing in
    // between leaves a mark.
    sprite.StoreBackground(stage.dc, 3, 3);
    sprite.TransparentDraw(stage.dc, 3, 3, 1, false);
    sprite.RestoreBackground(stage.dc);
    const Rect drawn{3, 3, 4, 4};
    EXPECT_TRUE(testsupport::PixelsAre(
        stage, Table(16, 16, [&](int x, int y) { return drawn.Contains(x, y) ? kRed : PatternAt(x, y); })));
}

// The distance is the horizontal plus the vertical step, not the straight line: from (2, 3) to
// (12, 17) it is 10 + 14 = 24 and gives one box, one row further it is 25 and gives two copies.
TEST(Sprite, StageToScreenCopiesOneBoundingBoxUpTo24PixelsApartAndTwoRectanglesBeyond) {
    const int kW = 4;
    const int kH = 5;
    // The start value of the previous position depends on the screen size, so the expected
    // rectangle of the first drawing is built from the same calls.
    const int kScreenWidth = plat::ScreenWidth();
    const int kScreenHeight = plat::ScreenHeight();
    struct Case {
        const char* name;
        bool firstDrawing; // only "last" is drawn: "previous" is the start value
        LONG previousX, previousY, lastX, lastY;
        bool bltInTwo;
        // Expected rectangles as x, y, width, height in stage coordinates; parts outside the 32 x
        // 32 surface are simply never looked up.
        std::vector<Rect> copied;
    };
    // A single box starts at the smaller x and y and is the cell size plus the step: for (2, 3) to
    // (12, 17) that is 4 + 10 = 14 wide and 5 + 14 = 19 high. Two copies avoid the large box when
    // the sprite jumps from one edge to the other.
    const Case cases[] = {
        {"distance 24: one box", false, 2, 3, 12, 17, false, {{2, 3, kW + 10, kH + 14}}},
        {"distance 25: two copies", false, 2, 3, 12, 18, true, {{2, 3, kW, kH}, {12, 18, kW, kH}}},
        {"distance 25 the other way", false, 12, 18, 2, 3, true, {{12, 18, kW, kH}, {2, 3, kW, kH}}},
        {"drawn twice at one place", false, 7, 7, 7, 7, false, {{7, 7, kW, kH}}},
        {"moving left", false, 20, 6, 12, 6, false, {{12, 6, kW + 8, kH}}},
        {"moving up and left", false, 20, 20, 8, 8, false, {{8, 8, kW + 12, kH + 12}}},
        {"wrapping from the right edge to the left",
         false,
         30,
         9,
         -2,
         9,
         true,
         {{30, 9, kW, kH}, {-2, 9, kW, kH}}},
        {"first drawing: only the new rectangle is on screen",
         true,
         0,
         0,
         5,
         6,
         true,
         {{-kScreenWidth, -kScreenHeight, kW, kH}, {5, 6, kW, kH}}},
    };
    testsupport::TempFolder folder;
    auto sheet = SolidSheet(folder, kW, kH, RGB(250, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Surface stage(kStage, kStage);
        stage.Fill(Pattern(kStage, kStage));
        testsupport::Surface screen(kStage, kStage);
        screen.Fill(kSentinel);
        // A new sprite for each case, because the previous position of the last case would
        // otherwise carry over; the sheet can be shared.
        cSprite sprite;
        sprite.SpriteData(sheet);
        sprite.Create(nullptr);
        // The second drawing turns the place of this one into the previous position. When it is
        // skipped, the previous position stays at its start value.
        if (!c.firstDrawing)
            sprite.TransparentDraw(stage.dc, c.previousX, c.previousY, 1, false);
        sprite.TransparentDraw(stage.dc, c.lastX, c.lastY, 1, false);
        // The choice is already made by the drawing, before StageToScreen is called.
        EXPECT_EQ(sprite.BltInTwo(), c.bltInTwo);

        sprite.StageToScreen(screen.dc, stage.dc);
        // Read after both drawings. Nothing was restored between them, so the stage shows the
        // sprite at both places, and the copy must match whatever is there.
        const std::vector<COLORREF> stagePixels = stage.Pixels();
        const auto copiedFromTheStage = Table(kStage, kStage, [&](int x, int y) {
            for (const Rect& r : c.copied)
                if (r.Contains(x, y))
                    return stagePixels[static_cast<size_t>(y) * kStage + x];
            return kSentinel;
        });
        EXPECT_TRUE(testsupport::PixelsAre(screen, copiedFromTheStage));
    }
}

// A stage of one monitor sits at its monitor's place in the window: the copies land there, and only what
// lies on the stage is copied, so a sprite partly off its stage never reaches a neighbouring monitor.
TEST(Sprite, StageToScreenAtAnOffsetCopiesOnlyWhatLiesOnTheStage) {
    const int kW = 4;
    const int kH = 5;
    // The stage covers columns 6 to 15 and rows 4 to 13 of the 32 x 32 screen, which leaves a
    // margin on every side where a spilled pixel would show.
    const int kStageSide = 10;
    const int kOffsetX = 6;
    const int kOffsetY = 4;
    struct Case {
        const char* name;
        LONG previousX, previousY, lastX, lastY;
        std::vector<Rect> copied; // stage coordinates, before clipping to the stage
    };
    // Every step here is 24 or less, so each case is one box. The widest runs from x = -3 to 12,
    // of which only stage columns 0 to 9 may be copied.
    const Case cases[] = {
        {"inside the stage", 2, 3, 3, 3, {{2, 3, kW + 1, kH}}},
        {"partly off the left and top edges", -1, -2, -3, -3, {{-3, -3, kW + 2, kH + 1}}},
        {"partly off the right and bottom edges", 7, 7, 8, 8, {{7, 7, kW + 1, kH + 1}}},
        {"a box wider than the stage", 9, 2, -3, 2, {{-3, 2, kW + 12, kH}}},
    };
    testsupport::TempFolder folder;
    auto sheet = SolidSheet(folder, kW, kH, RGB(250, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Surface stage(kStageSide, kStageSide);
        stage.Fill(Pattern(kStageSide, kStageSide));
        testsupport::Surface screen(kStage, kStage);
        screen.Fill(kSentinel);
        cSprite sprite;
        sprite.SpriteData(sheet);
        sprite.Create(nullptr);
        sprite.TransparentDraw(stage.dc, c.previousX, c.previousY, 1, false);
        sprite.TransparentDraw(stage.dc, c.lastX, c.lastY, 1, false);

        sprite.StageToScreen(screen.dc, stage.dc, kOffsetX, kOffsetY);
        const std::vector<COLORREF> stagePixels = stage.Pixels();
        // This test also guards the index below: a negative sx or sy would otherwise be turned
        // into a wrong position in the pixel list.
        const Rect onStage{0, 0, kStageSide, kStageSide};
        const auto expected = Table(kStage, kStage, [&](int x, int y) {
            // From screen back to stage coordinates: screen (6, 4) is stage (0, 0), and screen
            // column 3 is stage column -3, which must keep the sentinel.
            const int sx = x - kOffsetX, sy = y - kOffsetY;
            for (const Rect& r : c.copied)
                if (r.Contains(sx, sy) && onStage.Contains(sx, sy))
                    return stagePixels[static_cast<size_t>(sy) * kStageSide + sx];
            return kSentinel;
        });
        EXPECT_TRUE(testsupport::PixelsAre(screen, expected));
    }
}

TEST(Sprite, WithoutASheetSpriteDataCreateAndTransparentDrawThrowAndTheDrawIsRecordedFirst) {
    cSprite sprite;
    EXPECT_THROW(sprite.SpriteData(nullptr), QuillowError);
    EXPECT_THROW(sprite.Create(nullptr), QuillowError);
    testsupport::Surface stage(8, 8);
    stage.Fill(kSentinel);
    // The call throws, yet the cell number and the place are kept, as the checks below show.
    EXPECT_THROW(sprite.TransparentDraw(stage.dc, 3, 4, 2, false), QuillowError);
    EXPECT_EQ(sprite.Cell(), 2);
    // The second failed drawing moves (3, 4) from the last to the previous position, which makes
    // the first record visible.
    EXPECT_THROW(sprite.TransparentDraw(stage.dc, 5, 6, 1, false), QuillowError);
    EXPECT_EQ(sprite.PreviousX(), 3);
    EXPECT_EQ(sprite.PreviousY(), 4);
    EXPECT_TRUE(testsupport::PixelsAre(stage, std::vector<COLORREF>(64, kSentinel)));
}

TEST(Sprite, DrawingFromASheetThatFailedToLoadThrows) {
    testsupport::TempFolder folder;
    auto sheet = std::make_shared<cSpriteBitmaps>();
    // Such a sheet is still an object, so SpriteData and Create accept it; the error comes only
    // with the drawing.
    EXPECT_FALSE(sheet->CreateFromFile(folder.File(L"missing.bmp"), 1, 1, L"", kGreen));
    cSprite sprite;
    sprite.SpriteData(sheet);
    sprite.Create(nullptr);
    testsupport::Surface stage(8, 8);
    EXPECT_THROW(sprite.TransparentDraw(stage.dc, 0, 0, 1, false), QuillowError);
}
