// The frame painter against the plain passes it stands in for: the same pixels in the window after every
// frame, with far fewer drawing calls and none for what cannot change a pixel, without a stage and without
// ever writing the desktop picture; a repaint of any part equals that part of the frame. The background
// view it composes over, black where the picture does not reach.
#include "engine/FramePainter.h"
#include "EngineTestSupport.h"
#include "engine/BackgroundView.h"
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

// A stage and a window over a patterned background, with sprites on the two sheets. The plain passes draw
// on the stage; the painter only reads it, as the scene's desktop picture.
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

    // The painter over the stage as the picture, with a scratch of the given size (by default the stage's).
    bool StartPainter(FramePainter& painter, LONG scratchWidth = kStageWidth,
                      LONG scratchHeight = kStageHeight) {
        return painter.Start(BackgroundView(&stage, 0, 0), kStageWidth, kStageHeight, scratchWidth,
                             scratchHeight);
    }

    // This scene's sprites where the other's are, in the same cells.
    void Follow(const Scene& other) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->X(other.sprites[i]->X());
            sprites[i]->Y(other.sprites[i]->Y());
            sprites[i]->Cell(static_cast<int16_t>(other.sprites[i]->Cell()));
        }
    }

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
// one another on a small stage. After every frame the windows are the same, the painter's picture is still
// the background alone, and a repaint of a part chosen at random gives the plain stage's pixels there.
TEST_F(FramePainterTest, PaintsExactlyWhatThePlainPassesPaint) {
    struct Mode {
        const char* name;
        int64_t maxWastedPixels;
        LONG scratchWidth, scratchHeight;
        bool fewerCalls; // the painter makes fewer than half the plain passes' calls
    };
    // Joining nothing that wastes a pixel keeps many rectangles apart, overlapping ones too, so that sprites
    // are drawn piecewise and some twice over. A scratch smaller than a sprite composes every rectangle in
    // pieces, sprites cut across them.
    const Mode modes[] = {
        {"rectangles joined as in the saver", RectSet::kDefaultMaxWastedPixels, kStageWidth, kStageHeight,
         true},
        {"rectangles kept apart", 0, kStageWidth, kStageHeight, true},
        {"a scratch smaller than the rectangles: composed in pieces", RectSet::kDefaultMaxWastedPixels, 5, 3,
         false},
        {"a scratch of one row", 0, kStageWidth, 1, false},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        testsupport::TempFolder folder;
        Scene plain(folder);
        Scene painted(folder);
        FramePainter painter(mode.maxWastedPixels);
        ASSERT_TRUE(painted.StartPainter(painter, mode.scratchWidth, mode.scratchHeight));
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
        uint64_t checkCalls = 0;
        std::mt19937 parts(7);
        const auto pick = [&parts](int n) { return static_cast<int>(parts() % static_cast<unsigned>(n)); };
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
            painter.PaintFrame(painted.Order(), painted.window.dc);
            const uint64_t framesCalls = plat::BitBltCount();

            ASSERT_EQ(PixelsOf(painted.window.dc, kStageWidth, kStageHeight),
                      PixelsOf(plain.window.dc, kStageWidth, kStageHeight));
            ASSERT_EQ(PixelsOf(painted.stage.hDC(), kStageWidth, kStageHeight),
                      Pattern(kStageWidth, kStageHeight));
            // A part that may reach past the stage, drawn at the origin of a surface of its size.
            const Rect part{pick(kStageWidth + 8) - 4, pick(kStageHeight + 8) - 4, pick(kStageWidth) + 1,
                            pick(kStageHeight) + 1};
            testsupport::Surface repainted(part.width, part.height);
            repainted.Fill(kSentinel);
            painter.Repaint(PixelRect::At(part.x, part.y, part.width, part.height), repainted.dc, -part.x,
                            -part.y);
            const std::vector<COLORREF> onStage = PixelsOf(plain.stage.hDC(), kStageWidth, kStageHeight);
            const Rect stageRect{0, 0, kStageWidth, kStageHeight};
            ASSERT_TRUE(testsupport::PixelsAre(
                repainted, Table(part.width, part.height, [&](int x, int y) {
                    const int sx = part.x + x, sy = part.y + y;
                    return stageRect.Contains(sx, sy) ? onStage[static_cast<size_t>(sy * kStageWidth + sx)]
                                                      : kSentinel;
                })));
            checkCalls += plat::BitBltCount() - framesCalls; // the repaint's calls count for neither
        }
        const uint64_t painterCalls = plat::BitBltCount() - callsBefore - plainCalls - checkCalls;
        if (mode.fewerCalls) {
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
    Scene plain(folder);
    cSprite& mover = scene.Add(scene.block, 4, 20, 1);
    cSprite& logo = scene.Add(scene.block, 30, 24, 1);
    cSprite& parked = scene.Add(scene.figure, -20, 10, 2);
    cSprite& resting = scene.Add(scene.figure, 2, 2, 1);
    for (const auto& sprite : scene.sprites)
        plain.Add(sprite->Width() == 8 ? plain.block : plain.figure, 0, 0, 1);
    scene.ShowWhole();
    plain.ShowWhole();
    FramePainter painter;
    ASSERT_TRUE(scene.StartPainter(painter));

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
        painter.PaintFrame(scene.Order(), scene.window.dc);
        EXPECT_EQ(plat::BitBltCount() - before, frame.calls);
        EXPECT_EQ(painter.Changed().Rects(),
                  frame.changed.Empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{frame.changed});
        plain.Follow(scene);
        plain.PlainFrame();
        ASSERT_EQ(PixelsOf(scene.window.dc, kStageWidth, kStageHeight),
                  PixelsOf(plain.window.dc, kStageWidth, kStageHeight));
    }
}

// The window may show the stage elsewhere than at its own origin (one stage per monitor).
TEST_F(FramePainterTest, CopiesToTheWindowAtTheStagesOffset) {
    testsupport::TempFolder folder;
    const int offsetX = 7, offsetY = 5;
    Scene scene(folder, kStageWidth + 12, kStageHeight + 9);
    Scene plain(folder);
    cSprite& mover = scene.Add(scene.block, 3, 3, 1);
    scene.Add(scene.figure, 20, 12, 2);
    plain.Add(plain.block, 3, 3, 1);
    plain.Add(plain.figure, 20, 12, 2);
    scene.ShowWhole(offsetX, offsetY);
    FramePainter painter;
    ASSERT_TRUE(scene.StartPainter(painter));
    for (int frame = 0; frame < 6; ++frame) {
        mover.X(mover.X() + 5);
        mover.Y(mover.Y() + 3);
        painter.PaintFrame(scene.Order(), scene.window.dc, offsetX, offsetY);
        plain.Follow(scene);
        plain.PlainFrame();
    }
    const std::vector<COLORREF> onStage = PixelsOf(plain.stage.hDC(), kStageWidth, kStageHeight);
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
    ASSERT_TRUE(scene.StartPainter(painter));
    const uint64_t before = plat::BitBltCount();
    EXPECT_THROW(painter.PaintFrame(scene.Order(), scene.window.dc), QuillowError);
    EXPECT_EQ(plat::BitBltCount(), before);
    EXPECT_TRUE(DcPixelsAre(scene.window.dc, kStageWidth, kStageHeight, Pattern(kStageWidth, kStageHeight)));
}

// A repaint before the first frame shows the background alone; one of the whole scene after frames gives
// the window's pixels again, over a window that lost them, at the scene's place in it.
TEST_F(FramePainterTest, ARepaintComposesTheSceneAsTheLastFrameLeftIt) {
    testsupport::TempFolder folder;
    const int offsetX = 3, offsetY = 2;
    Scene scene(folder, kStageWidth + 6, kStageHeight + 4);
    cSprite& mover = scene.Add(scene.block, 1, 1, 1);
    scene.Add(scene.figure, 20, 12, 2);
    FramePainter painter(0);
    ASSERT_TRUE(scene.StartPainter(painter, 7, 6));
    const PixelRect whole = PixelRect::At(-5, -5, kStageWidth + 10, kStageHeight + 10);
    const Rect shown{offsetX, offsetY, kStageWidth, kStageHeight};
    const std::vector<COLORREF> background = Pattern(kStageWidth, kStageHeight);
    painter.Repaint(whole, scene.window.dc, offsetX, offsetY);
    EXPECT_TRUE(testsupport::PixelsAre(
        scene.window, Table(scene.window.width, scene.window.height, [&](int x, int y) {
            return shown.Contains(x, y) ? background[(y - offsetY) * kStageWidth + (x - offsetX)] : kSentinel;
        })));
    for (int frame = 0; frame < 5; ++frame) {
        mover.X(mover.X() + 4);
        mover.Y(mover.Y() + 3);
        painter.PaintFrame(scene.Order(), scene.window.dc, offsetX, offsetY);
    }
    const std::vector<COLORREF> afterFrames = scene.window.Pixels();
    scene.window.Fill(kSentinel);
    const uint64_t before = plat::BitBltCount();
    painter.Repaint(whole, scene.window.dc, offsetX, offsetY);
    EXPECT_GT(plat::BitBltCount(), before);
    EXPECT_TRUE(testsupport::PixelsAre(
        scene.window, Table(scene.window.width, scene.window.height, [&](int x, int y) {
            return shown.Contains(x, y) ? afterFrames[static_cast<size_t>(y * scene.window.width + x)]
                                        : kSentinel;
        })));
    // The frames go on from where they were: a sprite at rest costs nothing.
    const uint64_t restBefore = plat::BitBltCount();
    painter.PaintFrame(scene.Order(), scene.window.dc, offsetX, offsetY);
    EXPECT_EQ(plat::BitBltCount(), restBefore);
}

// Views into one picture: each scene's background is its rectangle of the picture, black where the picture
// does not reach (a monitor added after it was taken, a corner no monitor's); the picture itself stays as
// it was. The views of a new layout are cut from the same picture.
TEST_F(FramePainterTest, ABackgroundViewShowsItsRectangleOfThePictureAndBlackBeyondIt) {
    const int kPictureWidth = 20, kPictureHeight = 12;
    const int kSceneWidth = 9, kSceneHeight = 7;
    cBitmap picture;
    ASSERT_TRUE(picture.CreateAtSize(kPictureWidth, kPictureHeight));
    {
        testsupport::Surface pattern(kPictureWidth, kPictureHeight);
        pattern.Fill(Pattern(kPictureWidth, kPictureHeight));
        plat::BitBlt(picture.hDC(), 0, 0, kPictureWidth, kPictureHeight, pattern.dc, 0, 0, SRCCOPY);
    }
    cBitmap none;
    struct Case {
        const char* name;
        const cBitmap* picture;
        LONG left, top; // the scene's (0, 0) in the picture
    };
    const Case cases[] = {
        {"inside the picture", &picture, 4, 3},
        {"the picture's corner", &picture, 0, 0},
        {"past its right and bottom edges", &picture, 15, 8},
        {"before its left and top edges", &picture, -3, -2},
        {"wholly beside it", &picture, 30, 0},
        {"no picture", nullptr, 0, 0},
        {"a picture that holds no image", &none, 0, 0},
    };
    const std::vector<COLORREF> inPicture = Pattern(kPictureWidth, kPictureHeight);
    const Rect pictureRect{0, 0, kPictureWidth, kPictureHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackgroundView view(c.picture, c.left, c.top);
        // A part of the scene, one pixel in from its corner, to the origin of a surface whose edge stays.
        testsupport::Surface target(kSceneWidth, kSceneHeight);
        target.Fill(kSentinel);
        view.CopyTo(target.dc, 0, 0, PixelRect::At(1, 1, kSceneWidth - 1, kSceneHeight - 1));
        EXPECT_TRUE(testsupport::PixelsAre(target, Table(kSceneWidth, kSceneHeight, [&](int x, int y) {
                                               if (x == kSceneWidth - 1 || y == kSceneHeight - 1)
                                                   return kSentinel;
                                               const int px = c.left + 1 + x, py = c.top + 1 + y;
                                               return c.picture == &picture && pictureRect.Contains(px, py)
                                                          ? inPicture[py * kPictureWidth + px]
                                                          : kBlack;
                                           })));
        EXPECT_TRUE(DcPixelsAre(picture.hDC(), kPictureWidth, kPictureHeight, inPicture));
    }
}
