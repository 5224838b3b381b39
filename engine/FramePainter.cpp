#include "engine/FramePainter.h"

#include "engine/cSprite.h"

namespace {

// Room for every sprite of the scene, so that frames do not allocate.
const size_t kExpectedSprites = 64;

} // namespace

FramePainter::FramePainter(int64_t maxWastedPixels) : m_Changed(maxWastedPixels) {
    m_Steps.reserve(kExpectedSprites);
}

bool FramePainter::TakeBackground(const cBitmap& stage) {
    m_Background = std::make_unique<cBitmap>();
    if (!m_Background->CreateAtSize(stage.Width(), stage.Height())) {
        m_Background.reset();
        return false;
    }
    plat::BitBlt(m_Background->hDC(), 0, 0, stage.Width(), stage.Height(), stage.hDC(), 0, 0, SRCCOPY);
    return true;
}

void FramePainter::PaintFrame(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                              LONG lOffsetX, LONG lOffsetY) {
    if (!m_Background) {
        RunPlainPasses(sprites, stage, hWindowDC, lOffsetX, lOffsetY);
        return;
    }
    Plan(sprites, PixelRect::At(0, 0, stage.Width(), stage.Height()));
    for (const Step& step : m_Steps)
        step.sprite->RecordPaint(step.nextShows);
    for (const PixelRect& rect : m_Changed.Rects()) {
        Compose(stage, rect);
        plat::BitBlt(hWindowDC, rect.left + lOffsetX, rect.top + lOffsetY, rect.Width(), rect.Height(),
                     stage.hDC(), rect.left, rect.top, SRCCOPY);
    }
}

// Finds what each sprite's last and next drawing put on the stage, and the rectangles that change: those of
// every sprite that changes, where its drawings show.
void FramePainter::Plan(const std::vector<cSprite*>& sprites, const PixelRect& stageRect) {
    m_Steps.clear();
    m_Changed.Clear();
    for (cSprite* sprite : sprites) {
        Step step{};
        step.sprite = sprite;
        // First, for every sprite: a broken sheet must fail the frame as drawing it would.
        step.next = sprite->InkRect().Intersection(stageRect);
        step.drawn = sprite->DrawnInkRect().Intersection(stageRect);
        step.drawnShows = sprite->DrawnShows() && !step.drawn.Empty();
        step.nextShows = !step.next.Empty();
        step.changed = !sprite->DrawnAsNow();
        m_Steps.push_back(step);
        if (step.changed && step.drawnShows)
            m_Changed.Add(step.drawn);
        if (step.changed && step.nextShows)
            m_Changed.Add(step.next);
    }
}

// Puts one changed rectangle back to background, then draws into it, clipped to it, every sprite that shows
// there, in painter's order. One rectangle is finished (and copied to the window) before the next begins:
// its rows of the background, the stage and the window are then touched while they are still at hand. Each
// rectangle is composed whole from the background and every sprite over it, so where two overlap the
// second composes the same pixels again, and their order changes no pixel.
void FramePainter::Compose(const cBitmap& stage, const PixelRect& rect) {
    plat::BitBlt(stage.hDC(), rect.left, rect.top, rect.Width(), rect.Height(), m_Background->hDC(),
                 rect.left, rect.top, SRCCOPY);
    for (const Step& step : m_Steps)
        if (step.nextShows && rect.Intersects(step.next))
            step.sprite->DrawPart(stage.hDC(), rect);
}

// The sprites' own passes, each over every sprite before the next begins.
void FramePainter::RunPlainPasses(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                                  LONG lOffsetX, LONG lOffsetY) {
    m_Changed.Clear();
    for (cSprite* sprite : sprites)
        sprite->RestoreBackground(stage.hDC());
    for (cSprite* sprite : sprites)
        sprite->StoreBackground(stage.hDC(), sprite->X(), sprite->Y());
    for (cSprite* sprite : sprites)
        sprite->TransparentDraw(stage.hDC(), sprite->X(), sprite->Y(), sprite->Cell(), false);
    for (cSprite* sprite : sprites)
        sprite->StageToScreen(hWindowDC, stage.hDC(), lOffsetX, lOffsetY);
}
