#include "engine/cSprite.h"

#include "engine/QuillowError.h"
#include "engine/cSpriteBitmaps.h"
#include "engine/mGDI.h"

#include <cstdlib>
#include <utility>

namespace {

// Drawings whose corners lie farther apart than this go to the screen in two copies of their own size;
// closer ones in one copy of the box bounding both.
const int64_t kMaxOneCopyDistance = 24;

const char* const kNoSheet = "Object variable not set";

} // namespace

// The remembered drawing places start a whole screen up and to the left, outside the screen: the first
// StageToScreen then copies that (invisible) rectangle and the first real one separately.
cSprite::cSprite()
    : m_lDrawnX(-plat::ScreenWidth()), m_lDrawnY(-plat::ScreenHeight()), m_lPreviousX(-plat::ScreenWidth()),
      m_lPreviousY(-plat::ScreenHeight()) {}

cSprite::~cSprite() {
    ReleaseBackground();
}

void cSprite::IncrementPosition() {
    m_lX = m_lX + m_lXDir;
    m_lY = m_lY + m_lYDir;
}

void cSprite::StageToScreen(HDC lHDC, HDC lStageHDC, LONG lOffsetX, LONG lOffsetY) const {
    const LONG w = m_lWidth;
    const LONG h = m_lHeight;
    if (BltInTwo()) {
        plat::BitBlt(lHDC, PreviousX() + lOffsetX, PreviousY() + lOffsetY, w, h, lStageHDC, PreviousX(),
                     PreviousY(), SRCCOPY);
        plat::BitBlt(lHDC, m_lDrawnX + lOffsetX, m_lDrawnY + lOffsetY, w, h, lStageHDC, m_lDrawnX, m_lDrawnY,
                     SRCCOPY);
        return;
    }
    const LONG dx = m_lDrawnX - m_lPreviousX;
    const LONG dy = m_lDrawnY - m_lPreviousY;
    const LONG lLeft = m_lDrawnX < m_lPreviousX ? m_lDrawnX : m_lPreviousX;
    const LONG lTop = m_lDrawnY < m_lPreviousY ? m_lDrawnY : m_lPreviousY;
    const LONG lWidth = w + std::abs(dx);
    const LONG lHeight = h + std::abs(dy);
    plat::BitBlt(lHDC, lLeft + lOffsetX, lTop + lOffsetY, lWidth, lHeight, lStageHDC, lLeft, lTop, SRCCOPY);
}

bool cSprite::BltInTwo() const {
    // In 64 bits: positions far apart must not overflow the sum.
    const int64_t lDistance =
        std::llabs(int64_t{m_lPreviousY} - m_lDrawnY) + std::llabs(int64_t{m_lPreviousX} - m_lDrawnX);
    return lDistance > kMaxOneCopyDistance;
}

void cSprite::StoreBackground(HDC hDC, LONG lX, LONG lY) {
    plat::BitBlt(m_hBackDC, 0, 0, m_lWidth, m_lHeight, hDC, lX, lY, SRCCOPY);
    m_bBackStored = true;
}

void cSprite::TransparentDraw(HDC hDC, LONG lX, LONG lY, LONG lCell, bool bUseBuildDC) {
    RecordDrawing(lX, lY, lCell);
    // Drawn outside the frame painter: what it left on the stage is not known, so it counts as showing.
    m_bPainterDrew = false;
    m_bDrawnShows = true;
    if (!m_cSpriteBitmaps)
        throw QuillowError(kNoSheet);
    m_cSpriteBitmaps->TransparentDraw(hDC, lX, lY, lCell, bUseBuildDC);
}

PixelRect cSprite::InkRect() const {
    const PixelRect ink = Sheet().CellInk(m_lCell);
    return PixelRect::At(m_lX + ink.left, m_lY + ink.top, ink.Width(), ink.Height());
}

bool cSprite::CellShows() const {
    return Sheet().CellShows(m_lCell);
}

bool cSprite::DrawnAsNow() const {
    return m_bPainterDrew && m_lX == m_lDrawnX && m_lY == m_lDrawnY && m_lCell == m_lDrawnCell;
}

void cSprite::RecordPaint(bool bShows) {
    RecordDrawing(m_lX, m_lY, m_lCell);
    m_DrawnInk = InkRect();
    m_bPainterDrew = true;
    m_bDrawnShows = bShows;
}

void cSprite::DrawPart(HDC hDC, const PixelRect& rect, LONG lOriginX, LONG lOriginY) {
    if (!m_cSpriteBitmaps)
        throw QuillowError(kNoSheet);
    const PixelRect part{rect.left - lOriginX, rect.top - lOriginY, rect.right - lOriginX,
                         rect.bottom - lOriginY};
    m_cSpriteBitmaps->TransparentDrawPart(hDC, m_lDrawnX - lOriginX, m_lDrawnY - lOriginY, m_lDrawnCell,
                                          part);
}

void cSprite::RecordDrawing(LONG lX, LONG lY, LONG lCell) {
    m_lPreviousX = m_lDrawnX;
    m_lPreviousY = m_lDrawnY;
    m_lDrawnX = lX;
    m_lCell = lCell;
    m_lDrawnY = lY;
    m_lDrawnCell = lCell;
    m_DrawnInk = DrawnRect();
}

void cSprite::Create(HDC /*hDC*/) {
    ReleaseBackground();
    m_lWidth = Sheet().CellWidth();
    m_lHeight = Sheet().CellHeight();
    mGDI::CreateBitmapDC(false, m_hBackDC, m_hBackBmp, m_hBackBmpOld, m_lWidth, m_lHeight);
}

void cSprite::RestoreBackground(HDC hDC) {
    if (m_bBackStored)
        plat::BitBlt(hDC, m_lDrawnX, m_lDrawnY, m_lWidth, m_lHeight, m_hBackDC, 0, 0, SRCCOPY);
}

void cSprite::SpriteData(std::shared_ptr<cSpriteBitmaps> cSpriteData) {
    m_cSpriteBitmaps = std::move(cSpriteData);
    m_lWidth = Sheet().CellWidth();
    m_lHeight = Sheet().CellHeight();
}

void cSprite::ReleaseBackground() {
    mGDI::DeleteBitmapDC(m_hBackDC, m_hBackBmp, m_hBackBmpOld);
    m_bBackStored = false;
}

const cSpriteBitmaps& cSprite::Sheet() const {
    if (!m_cSpriteBitmaps)
        throw QuillowError(kNoSheet);
    return *m_cSpriteBitmaps;
}
