#include "engine/FramePainter.h"

#include "engine/QuillowError.h"
#include "engine/cSprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for every sprite of the scene, so that frames do not allocate.
const size_t kExpectedSprites = 64;

} // namespace

FramePainter::FramePainter(int64_t maxWastedPixels) : m_Changed(maxWastedPixels) {
    m_Steps.reserve(kExpectedSprites);
}

void FramePainter::ScratchSizeFor(const std::vector<cSprite*>& sprites, LONG& lWidth, LONG& lHeight) {
    LONG cellWidth = 0;
    LONG cellHeight = 0;
    for (const cSprite* sprite : sprites) {
        cellWidth = std::max(cellWidth, sprite->Width());
        cellHeight = std::max(cellHeight, sprite->Height());
    }
    const LONG wasted =
        static_cast<LONG>(std::ceil(std::sqrt(static_cast<double>(RectSet::kDefaultMaxWastedPixels))));
    lWidth = 2 * cellWidth + wasted;
    lHeight = 2 * cellHeight + wasted;
}

bool FramePainter::Start(const BackgroundView& background, LONG lWidth, LONG lHeight, LONG lScratchWidth,
                         LONG lScratchHeight) {
    m_Background = background;
    m_SceneRect = PixelRect::At(0, 0, lWidth, lHeight);
    m_Steps.clear();
    m_Changed.Clear();
    const LONG width = std::max<LONG>(1, std::min(lScratchWidth, lWidth));
    const LONG height = std::max<LONG>(1, std::min(lScratchHeight, lHeight));
    return m_Scratch.CreateAtSize(width, height) && m_Scratch.HoldsImage();
}

void FramePainter::PaintFrame(const std::vector<cSprite*>& sprites, HDC hWindowDC, LONG lOffsetX,
                              LONG lOffsetY) {
    ThrowUnlessStarted();
    Plan(sprites);
    for (const Step& step : m_Steps)
        step.sprite->RecordPaint(step.nextShows);
    for (const PixelRect& rect : m_Changed.Rects())
        ComposeToWindow(rect, hWindowDC, lOffsetX, lOffsetY);
}

void FramePainter::Repaint(const PixelRect& part, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) const {
    ThrowUnlessStarted();
    const PixelRect rect = part.Intersection(m_SceneRect);
    if (!rect.Empty())
        ComposeToWindow(rect, hWindowDC, lOffsetX, lOffsetY);
}

// Finds what each sprite's last and next drawing put on the scene, and the rectangles that change: those of
// every sprite that changes, where its drawings show.
void FramePainter::Plan(const std::vector<cSprite*>& sprites) {
    m_Steps.clear();
    m_Changed.Clear();
    for (cSprite* sprite : sprites) {
        Step step{};
        step.sprite = sprite;
        // First, for every sprite: a broken sheet must fail the frame as drawing it would.
        step.next = sprite->InkRect().Intersection(m_SceneRect);
        step.drawn = sprite->DrawnInkRect().Intersection(m_SceneRect);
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

// One rectangle in pieces of the scratch's size, row by row.
void FramePainter::ComposeToWindow(const PixelRect& rect, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) const {
    for (LONG top = rect.top; top < rect.bottom; top += m_Scratch.Height())
        for (LONG left = rect.left; left < rect.right; left += m_Scratch.Width())
            ComposePiece(PixelRect::At(left, top, m_Scratch.Width(), m_Scratch.Height()).Intersection(rect),
                         hWindowDC, lOffsetX, lOffsetY);
}

// Composes one piece in the scratch, its top-left corner at the scratch's (0, 0): the background, then every
// sprite that shows there, in painter's order, clipped to it; then copies it to the window. One piece is
// finished before the next begins, so its rows are touched while they are still at hand. Each piece is
// composed whole from the background and every sprite over it, so where two rectangles overlap the second
// composes the same pixels again, and their order changes no pixel.
void FramePainter::ComposePiece(const PixelRect& piece, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) const {
    const HDC hScratch = m_Scratch.hDC();
    m_Background.CopyTo(hScratch, 0, 0, piece);
    for (const Step& step : m_Steps)
        if (step.nextShows && piece.Intersects(step.next))
            step.sprite->DrawPart(hScratch, piece, piece.left, piece.top);
    plat::BitBlt(hWindowDC, piece.left + lOffsetX, piece.top + lOffsetY, piece.Width(), piece.Height(),
                 hScratch, 0, 0, SRCCOPY);
}

void FramePainter::ThrowUnlessStarted() const {
    if (!m_Scratch.HoldsImage())
        throw QuillowError("the frame painter has no scratch picture");
}
