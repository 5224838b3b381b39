#include "engine/FramePainter.h"

#include "engine/cBitmap.h"
#include "engine/cSprite.h"

namespace {

// Room for every sprite of the scene, so that frames do not allocate.
const size_t kExpectedSprites = 64;

} // namespace

FramePainter::FramePainter() {
    m_Steps.reserve(kExpectedSprites);
}

void FramePainter::PaintFrame(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                              LONG lOffsetX, LONG lOffsetY) {
    Plan(sprites, PixelRect::At(0, 0, stage.Width(), stage.Height()));
    TakeInOverlapped();
    RunPasses(stage);
    Show(stage, hWindowDC, lOffsetX, lOffsetY);
}

void FramePainter::Plan(const std::vector<cSprite*>& sprites, const PixelRect& stageRect) {
    m_Steps.clear();
    for (cSprite* sprite : sprites) {
        Step step{};
        step.sprite = sprite;
        // First, for every sprite: a broken sheet must fail the frame as drawing it would.
        const bool cellShows = sprite->CellShows();
        step.drawn = sprite->DrawnRect().Intersection(stageRect);
        step.next = sprite->Rect().Intersection(stageRect);
        step.drawnShows = sprite->DrawnShows() && !step.drawn.Empty();
        step.nextShows = cellShows && !step.next.Empty();
        step.changed = !sprite->DrawnAsNow();
        step.redo = step.changed && (step.drawnShows || step.nextShows);
        m_Steps.push_back(step);
    }
}

// An unchanged drawing that a redone sprite's old or new rectangle overlaps must be redone too: erasing
// that sprite wipes part of it, and saving under that sprite must find background there, not a drawing.
// Redoing it may in turn take in the drawings that overlap it.
void FramePainter::TakeInOverlapped() {
    bool tookIn = true;
    while (tookIn) {
        tookIn = false;
        for (Step& step : m_Steps) {
            if (step.redo || step.changed || !step.drawnShows || !OverlapsRedone(step.drawn))
                continue;
            step.redo = true;
            tookIn = true;
        }
    }
}

bool FramePainter::OverlapsRedone(const PixelRect& rect) const {
    for (const Step& step : m_Steps) {
        if (!step.redo)
            continue;
        if ((step.drawnShows && rect.Intersects(step.drawn)) ||
            (step.nextShows && rect.Intersects(step.next)))
            return true;
    }
    return false;
}

// Every save comes after every erase, so the buffers get background only, as in the plain passes.
void FramePainter::RunPasses(const cBitmap& stage) {
    for (const Step& step : m_Steps)
        if (step.redo && step.drawnShows)
            step.sprite->RestoreBackground(stage.hDC());
    for (const Step& step : m_Steps)
        if (step.redo && step.nextShows)
            step.sprite->StoreBackground(stage.hDC(), step.sprite->X(), step.sprite->Y());
    for (const Step& step : m_Steps)
        step.sprite->PaintDraw(stage.hDC(), step.redo && step.nextShows, step.nextShows);
}

// An unchanged sprite that was redone has the same pixels as before, so only the rectangles of the
// sprites that changed need to reach the window.
void FramePainter::Show(const cBitmap& stage, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) {
    m_Changed.Clear();
    for (const Step& step : m_Steps) {
        if (!step.changed)
            continue;
        if (step.drawnShows)
            m_Changed.Add(step.drawn);
        if (step.nextShows)
            m_Changed.Add(step.next);
    }
    for (const PixelRect& rect : m_Changed.Rects())
        plat::BitBlt(hWindowDC, rect.left + lOffsetX, rect.top + lOffsetY, rect.Width(), rect.Height(),
                     stage.hDC(), rect.left, rect.top, SRCCOPY);
}
