// The frame painter against the plain passes it stands in for: the same pixels on the stage and in the
// window after every frame, with far fewer drawing calls, and none for what cannot change a pixel.
#include "engine/FramePainter.h"
#include "EngineTestSupport.h"
#include "engine/QuillowError.h"
#include "engine/cBitmap.h"
#include "engine/cSprite.h"
#include "engine/cSpriteBitmaps.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace enginetest;

namespace {

const int kStageWidth = 40;
const int kStageHeight = 32;

// A figure of two 6 x 5 cells, the first empty (a pop-up at rest), the second see-through in its left column
// and bottom row (its ink is smaller than the cell), keyed green; a block of one 8 x 7 cell with a few
// see-through pixels, keyed white.
COLORREF FigureAt(int x, int y) {
    if (x <= 6 || y == 4 || (x + y) % 3 == 0)
        return kGreen;
    return RGB(200, 20 + 10 * x, 20 + 20 * y);
}

COLORREF BlockAt(int x, int y) {
    return (x * y) % 5 == 1 ? kWhite : RGB(30 + 20 * x, 220, 10 + 30 * y);
}

// A stage and a window over a patterned background, with sprites on the two sheets.
class Scene {
public:
    explicit Scene(const testsupport::TempFolder& folder, int windowWidth = kStageWidth,
                   int windowHeight = kStageHeight)
        : window(windowWidth, windowHeight) {
        WriteBmp24(folder.File(L"figure.bmp"), 12, 5, Table(12, 5, FigureAt));
        WriteBmp24(folder.File(L"block.bmp"), 8, 7, Table(8, 7, BlockAt));
        figure = std::make_shared<cSpriteBitmaps>();
        block = std::make_shared<cSpriteBitmaps>();
        figure->CreateFromFile(folder.File(L"figure.bmp"), 2, 1, L"", kGreen);
        block->CreateFromFile(folder.File(L"block.bmp"), 1, 1);
        stage.CreateAtSize(kStageWidth, kStageHeight);
        testsupport::Surface background(kStageWidth, kStageHeight);
        background.Fill(Pattern(kStageWidth, kStageHeight));
        plat::BitBlt(stage.hDC(), 0, 0, kStageWidth, kStageHeight, background.dc, 0, 0, SRCCOPY);
        window.Fill(kSentinel);
    }

    cSprite& Add(const std::shared_ptr<cSpriteBitmaps>& sheet, LONG x, LONG y, int16_t cell) {
        sprites.push_back(std::make_unique<cSprite>());
        cSprite& sprite = *sprites.back();
        sprite.SpriteData(sheet);
        sprite.Create(nullptr);
        sprite.X(x);
        sprite.Y(y);
        sprite.Cell(cell);
        return sprite;
    }

    std::vector<cSprite*> Order() const {
        std::vector<cSprite*> order;
        for (const auto& sprite : sprites)
            order.push_back(sprite.get());
        return order;
    }

    // The scene shows the stage whole once, then frames copy what changed.
    void ShowWhole(int offsetX = 0, int offsetY = 0) { stage.RenderBitmap(window.dc, offsetX, offsetY); }

    // The plain passes: every sprite erased, saved, drawn and copied, pass after pass.
    void PlainFrame() {
        for (auto& s : sprites)
            s->RestoreBackground(stage.hDC());
        for (auto& s : sprites)
            s->StoreBackground(stage.hDC(), s->X(), s->Y());
        for (auto& s : sprites)
            s->TransparentDraw(stage.hDC(), s->X(), s->Y(), s->Cell(), false);
        for (auto& s : sprites)
            s->StageToScreen(window.dc, stage.hDC());
    }

    std::shared_ptr<cSpriteBitmaps> figure, block;
    cBitmap stage;
    testsupport::Surface window;
    std::vector<std::unique_ptr<cSprite>> sprites;
};

class FramePainterTest : public testsupport::PlatformTest {};

} // namespace

// Two copies of one scene, one painted by the plain passes, the other by the painter, go through the same
// seeded moves: steps, cell changes, jumps (off the stage too) and long rests, with sprites piling up on
// one another on a small stage.
TEST_F(FramePainterTest, PaintsExactlyWhatThePlainPassesPaint) {
    struct Mode {
        const char* name;
        bool background;
        int64_t maxWastedPixels;
    };
    // Joining nothing that wastes a pixel keeps many rectangles apart, overlapping ones too, so that sprites
    // are drawn piecewise and some twice over.
    const Mode modes[] = {
        {"rectangles joined as in the saver", true, RectSet::kDefaultMaxWastedPixels},
        {"rectangles kept apart", true, 0},
        {"without a background copy: the plain passes", false, 0},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const bool withBackground = mode.background;
        testsupport::TempFolder folder;
        Scene plain(folder);
        Scene painted(folder);
        FramePainter painter(mode.maxWastedPixels);
        if (withBackground) {
            ASSERT_TRUE(painter.TakeBackground(painted.stage));
        }
        struct Start {
            bool block;
            LONG x, y;
            int16_t cell;
        };
        const std::vector<Start> starts = {
            {true, 30, 24, 1},  {false, -8, 3, 2}, {false, 4, 4, 1},   {true, 10, 10, 1},
            {false, 12, 12, 2}, {true, 14, 11, 1}, {false, 36, 28, 2},
        };
        for (Scene* scene : {&plain, &painted}) {
            for (const Start& s : starts)
                scene->Add(s.block ? scene->block : scene->figure, s.x, s.y, s.cell);
            scene->ShowWhole();
        }

        std::mt19937 random(20240611);
        const auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const uint64_t callsBefore = plat::BitBltCount();
        uint64_t plainCalls = 0;
        for (int frame = 1; frame <= 150; ++frame) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame);
            for (size_t i = 0; i < starts.size(); ++i) {
                cSprite& a = *plain.sprites[i];
                switch (roll(10)) {
                case 0:
                case 1:
                    a.X(a.X() + roll(7) - 3);
                    a.Y(a.Y() + roll(7) - 3);
                    break;
                case 2:
                    if (!starts[i].block)
                        a.Cell(static_cast<int16_t>(3 - a.Cell()));
                    break;
                case 3:
                    a.X(roll(kStageWidth + 24) - 12);
                    a.Y(roll(kStageHeight + 20) - 10);
                    break;
                default: // most of the time a sprite rests
                    break;
                }
                cSprite& b = *painted.sprites[i];
                b.X(a.X());
                b.Y(a.Y());
                b.Cell(static_cast<int16_t>(a.Cell()));
            }
            const uint64_t start = plat::BitBltCount();
            plain.PlainFrame();
            plainCalls += plat::BitBltCount() - start;
            painter.PaintFrame(painted.Order(), painted.stage, painted.window.dc);

            ASSERT_EQ(PixelsOf(painted.window.dc, kStageWidth, kStageHeight),
                      PixelsOf(plain.window.dc, kStageWidth, kStageHeight));
            ASSERT_EQ(PixelsOf(painted.stage.hDC(), kStageWidth, kStageHeight),
                      PixelsOf(plain.stage.hDC(), kStageWidth, kStageHeight));
        }
        const uint64_t painterCalls = plat::BitBltCount() - callsBefore - plainCalls;
        if (withBackground) {
            EXPECT_LT(painterCalls * 2, plainCalls) << "painter " << painterCalls << ", plain " << plainCalls;
        }
    }
}

// A logo that nothing crosses, a figure parked off the stage and one resting on its empty cell cost no
// drawing call. A sprite that changes costs a rectangle put back to background and copied to the window,
// its own drawing (mask and sheet) and the drawing of whatever else shows in that rectangle. That rectangle
// bounds the ink the sprite leaves and the ink it takes: the block's ink is its whole 8 x 7 cell, the
// figure's second cell has ink from (1, 0) to (6, 4) of its 6 x 5 cell, its first cell none.
TEST_F(FramePainterTest, LeavesOutWhatCannotChangeAPixel) {
    testsupport::TempFolder folder;
    Scene scene(folder);
    cSprite& mover = scene.Add(scene.block, 4, 20, 1);
    cSprite& logo = scene.Add(scene.block, 30, 24, 1);
    cSprite& parked = scene.Add(scene.figure, -20, 10, 2);
    cSprite& resting = scene.Add(scene.figure, 2, 2, 1);
    scene.ShowWhole();
    FramePainter painter;
    ASSERT_TRUE(painter.TakeBackground(scene.stage));

    // On so small a stage the rectangles of one frame always join into one: one erase, one copy.
    struct Frame {
        const char* what;
        std::function<void()> change;
        uint64_t calls;
        PixelRect changed; // empty: none
    };
    const Frame frames[] = {
        {"first frame: mover and logo drawn", [] {}, 1 + 2 + 2 + 1, {4, 20, 38, 31}},
        {"nothing changes", [] {}, 0, {}},
        {"the mover steps in the open", [&] { mover.X(mover.X() + 2); }, 1 + 2 + 1, {4, 20, 14, 27}},
        {"the mover steps onto the logo, which is drawn after it",
         [&] { mover.X(26); },
         1 + 2 + 2 + 1,
         {6, 20, 34, 27}},
        {"it rests there: nothing", [] {}, 0, {}},
        {"it leaves the logo: the logo is drawn again",
         [&] { mover.X(12); },
         1 + 2 + 2 + 1,
         {12, 20, 34, 27}},
        {"the parked figure moves further off the stage", [&] { parked.X(-40); }, 0, {}},
        {"the resting figure shows its second cell", [&] { resting.Cell(2); }, 1 + 2 + 1, {3, 2, 8, 6}},
        {"and goes back to its empty cell: only erased", [&] { resting.Cell(1); }, 1 + 1, {3, 2, 8, 6}},
        {"the logo is moved while the mover rests",
         [&] { logo.Y(logo.Y() - 1); },
         1 + 2 + 1,
         {30, 23, 38, 31}},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.change();
        const uint64_t before = plat::BitBltCount();
        painter.PaintFrame(scene.Order(), scene.stage, scene.window.dc);
        EXPECT_EQ(plat::BitBltCount() - before, frame.calls);
        EXPECT_EQ(painter.Changed().Rects(),
                  frame.changed.Empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{frame.changed});
        ASSERT_EQ(PixelsOf(scene.window.dc, kStageWidth, kStageHeight),
                  PixelsOf(scene.stage.hDC(), kStageWidth, kStageHeight));
    }
}

// The window may show the stage elsewhere than at its own origin (one stage per monitor).
TEST_F(FramePainterTest, CopiesToTheWindowAtTheStagesOffset) {
    testsupport::TempFolder folder;
    const int offsetX = 7, offsetY = 5;
    Scene scene(folder, kStageWidth + 12, kStageHeight + 9);
    cSprite& mover = scene.Add(scene.block, 3, 3, 1);
    scene.Add(scene.figure, 20, 12, 2);
    scene.ShowWhole(offsetX, offsetY);
    FramePainter painter;
    ASSERT_TRUE(painter.TakeBackground(scene.stage));
    for (int frame = 0; frame < 6; ++frame) {
        mover.X(mover.X() + 5);
        mover.Y(mover.Y() + 3);
        painter.PaintFrame(scene.Order(), scene.stage, scene.window.dc, offsetX, offsetY);
    }
    const std::vector<COLORREF> onStage = PixelsOf(scene.stage.hDC(), kStageWidth, kStageHeight);
    const Rect shown{offsetX, offsetY, kStageWidth, kStageHeight};
    const auto expected = Table(scene.window.width, scene.window.height, [&](int x, int y) {
        return shown.Contains(x, y) ? onStage[(y - offsetY) * kStageWidth + (x - offsetX)] : kSentinel;
    });
    EXPECT_TRUE(testsupport::PixelsAre(scene.window, expected));
}

// As with the plain passes, a sheet that was never made fails the frame, here before any drawing call.
TEST_F(FramePainterTest, ASpriteWithABrokenSheetFailsTheFrameBeforeAnythingIsDrawn) {
    testsupport::TempFolder folder;
    Scene scene(folder);
    scene.Add(scene.block, 3, 3, 1);
    auto missing = std::make_shared<cSpriteBitmaps>();
    EXPECT_FALSE(missing->CreateFromFile(folder.File(L"missing.bmp"), 2, 1, L"", kGreen));
    scene.Add(missing, 10, 10, 1);
    scene.ShowWhole();
    FramePainter painter;
    ASSERT_TRUE(painter.TakeBackground(scene.stage));
    const uint64_t before = plat::BitBltCount();
    EXPECT_THROW(painter.PaintFrame(scene.Order(), scene.stage, scene.window.dc), QuillowError);
    EXPECT_EQ(plat::BitBltCount(), before);
    EXPECT_TRUE(DcPixelsAre(scene.window.dc, kStageWidth, kStageHeight, Pattern(kStageWidth, kStageHeight)));
}
