// Sprites moving the way the scene moves them: overlapping one another, partly or wholly off the stage,
// wrapping at its edges, over a patterned stage, through the scene's four passes per frame. The window
// must show exactly the stage after every frame, and erasing every sprite must give back the background.
#include "EngineTestSupport.h"
#include "engine/cSprite.h"
#include "engine/cSpriteBitmaps.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace enginetest;

namespace {

const int kStageWidth = 40;
const int kStageHeight = 32;
const int kFrames = 40;

struct Start {
    int sheet; // 0: two 6 x 5 cells keyed green, 1: one 4 x 7 cell keyed white
    LONG x, y, xDir, yDir;
};

COLORREF TwoCellSheetAt(int x, int y) {
    return (x + 2 * y) % 4 == 0 ? kGreen : RGB(200, 20 + 10 * x, 20 + 20 * y);
}

COLORREF OneCellSheetAt(int x, int y) {
    return (x * y) % 3 == 1 ? kWhite : RGB(30 + 40 * x, 220, 10 + 30 * y);
}

// The scene's wrap-around: a sprite that has left the stage comes back from the far side.
void Wrap(cSprite& sprite) {
    if (sprite.XDir() < 0 && sprite.X() < -sprite.Width())
        sprite.X(kStageWidth + sprite.Width());
    if (sprite.XDir() >= 0 && sprite.X() > kStageWidth)
        sprite.X(-sprite.Width());
    if (sprite.YDir() < 0 && sprite.Y() < -sprite.Height())
        sprite.Y(kStageHeight + sprite.Height());
    if (sprite.YDir() >= 0 && sprite.Y() > kStageHeight)
        sprite.Y(-sprite.Height());
}

} // namespace

TEST(SpriteScenario, OverlappingSpritesLeaveTheWindowEqualToTheStageAndTheBackgroundUnharmed) {
    testsupport::TempFolder folder;
    WriteBmp24(folder.File(L"two.bmp"), 12, 5, Table(12, 5, TwoCellSheetAt));
    WriteBmp24(folder.File(L"one.bmp"), 4, 7, Table(4, 7, OneCellSheetAt));
    std::shared_ptr<cSpriteBitmaps> sheets[] = {std::make_shared<cSpriteBitmaps>(),
                                                std::make_shared<cSpriteBitmaps>()};
    ASSERT_TRUE(sheets[0]->CreateFromFile(folder.File(L"two.bmp"), 2, 1, L"", kGreen));
    ASSERT_TRUE(sheets[1]->CreateFromFile(folder.File(L"one.bmp"), 1, 1));

    const Start starts[] = {
        {0, -3, 28, 3, 1}, {0, 10, 10, -2, 2}, {1, 20, 5, 0, -3},
        {1, 35, 20, 5, 0}, {0, 12, 12, 1, -1}, {1, 14, 11, -4, -5},
    };
    std::vector<std::unique_ptr<cSprite>> sprites;
    for (const Start& s : starts) {
        auto sprite = std::make_unique<cSprite>();
        sprite->SpriteData(sheets[s.sheet]);
        sprite->Create(nullptr);
        sprite->X(s.x);
        sprite->Y(s.y);
        sprite->XDir(s.xDir);
        sprite->YDir(s.yDir);
        sprite->Cell(1);
        sprites.push_back(std::move(sprite));
    }

    testsupport::Surface stage(kStageWidth, kStageHeight);
    stage.Fill(Pattern(kStageWidth, kStageHeight));
    testsupport::Surface window(kStageWidth, kStageHeight);
    plat::BitBlt(window.dc, 0, 0, kStageWidth, kStageHeight, stage.dc, 0, 0, SRCCOPY);

    for (int frame = 1; frame <= kFrames; ++frame) {
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        for (auto& sprite : sprites)
            sprite->RestoreBackground(stage.dc);
        for (auto& sprite : sprites) {
            sprite->IncrementPosition();
            Wrap(*sprite);
            sprite->StoreBackground(stage.dc, sprite->X(), sprite->Y());
        }
        for (size_t i = 0; i < sprites.size(); ++i) {
            cSprite& sprite = *sprites[i];
            if (starts[i].sheet == 0)
                sprite.Cell(static_cast<int16_t>(frame % 2 + 1));
            sprite.TransparentDraw(stage.dc, sprite.X(), sprite.Y(), sprite.Cell(), false);
        }
        for (auto& sprite : sprites)
            sprite->StageToScreen(window.dc, stage.dc);
        ASSERT_TRUE(testsupport::SamePixels(window, stage));
    }
    EXPECT_FALSE(testsupport::PixelsAre(stage, Pattern(kStageWidth, kStageHeight))); // sprites on show

    for (auto& sprite : sprites)
        sprite->RestoreBackground(stage.dc);
    EXPECT_TRUE(testsupport::PixelsAre(stage, Pattern(kStageWidth, kStageHeight)));
}
