#include "engine/cSpriteBitmaps.h"

#include "engine/Picture.h"
#include "engine/QuillowError.h"
#include "engine/mGDI.h"

#include <cstdint>
#include <limits>

namespace {

const COLORREF kWhite = 0xFFFFFF;
const COLORREF kBlack = 0x000000;
// Beyond this many cells a sheet is no sprite sheet of ours; its cells all count as showing.
const int64_t kMaxCellsLookedAt = 4096;

LONG CheckedLong(int64_t value) {
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max())
        throw QuillowError("Overflow");
    return static_cast<LONG>(value);
}

// Integer division truncating toward zero, as the cell grid is defined; a zero divisor is a broken
// precondition of the caller, raised before anything is divided.
LONG WholeQuotient(LONG lDividend, LONG lDivisor) {
    if (lDivisor == 0)
        throw QuillowError("Division by zero");
    return CheckedLong(int64_t{lDividend} / lDivisor);
}

} // namespace

cSpriteBitmaps::~cSpriteBitmaps() {
    ReleaseSurfaces();
}

void cSpriteBitmaps::TransparentDraw(HDC hDCDest, LONG lX, LONG lY, LONG lCell, bool bUseBuildDC) {
    LONG lSrcX = 0;
    LONG lSrcY = 0;
    GetCellOrigin(lCell, lSrcX, lSrcY);
    const LONG w = m_lCellWidth;
    const LONG h = m_lCellHeight;
    HDC hTarget = hDCDest;
    LONG lTargetX = lX;
    LONG lTargetY = lY;
    if (bUseBuildDC) {
        plat::BitBlt(m_hBuildDC, 0, 0, w, h, hDCDest, lX, lY, SRCCOPY);
        hTarget = m_hBuildDC;
        lTargetX = 0;
        lTargetY = 0;
    }
    // The mask turns the opaque part of the cell's rectangle white; AND-ing the sheet then gives those
    // pixels the sheet's colours and leaves the rest alone, since the sheet is white where transparent.
    plat::BitBlt(hTarget, lTargetX, lTargetY, w, h, m_hMaskDC, lSrcX, lSrcY, SRCPAINT);
    plat::BitBlt(hTarget, lTargetX, lTargetY, w, h, m_hSpriteDC, lSrcX, lSrcY, SRCAND);
    if (bUseBuildDC)
        plat::BitBlt(hDCDest, lX, lY, w, h, m_hBuildDC, 0, 0, SRCCOPY);
}

void cSpriteBitmaps::TransparentDrawPart(HDC hDCDest, LONG lX, LONG lY, LONG lCell, const PixelRect& part) {
    LONG lSrcX = 0;
    LONG lSrcY = 0;
    GetCellOrigin(lCell, lSrcX, lSrcY);
    const PixelRect drawn = PixelRect::At(lX, lY, m_lCellWidth, m_lCellHeight).Intersection(part);
    if (drawn.Empty())
        return;
    const LONG lPartX = lSrcX + (drawn.left - lX);
    const LONG lPartY = lSrcY + (drawn.top - lY);
    plat::BitBlt(hDCDest, drawn.left, drawn.top, drawn.Width(), drawn.Height(), m_hMaskDC, lPartX, lPartY,
                 SRCPAINT);
    plat::BitBlt(hDCDest, drawn.left, drawn.top, drawn.Width(), drawn.Height(), m_hSpriteDC, lPartX, lPartY,
                 SRCAND);
}

bool cSpriteBitmaps::CreateFromPicture(const Picture& oPic, LONG lXImageCount, LONG lYImageCount,
                                       const Picture* oMaskPic, COLORREF lTransColor) {
    ReleaseSurfaces();
    if (!mGDI::PictureBitmapDC(false, oPic, m_hSpriteDC, m_hSpriteBmp, m_hSpriteBmpOld))
        return false;
    LONG lWidth = 0;
    LONG lHeight = 0;
    ReadSheetSize(lWidth, lHeight);
    bool bMask = oMaskPic ? mGDI::PictureBitmapDC(true, *oMaskPic, m_hMaskDC, m_hMaskBmp, m_hMaskBmpOld)
                          : BuildMask(lWidth, lHeight, lTransColor);
    if (!bMask)
        return false;
    return CreateCellGrid(lWidth, lHeight, lXImageCount, lYImageCount);
}

bool cSpriteBitmaps::CreateFromFile(const std::wstring& sSpriteBitmap, LONG lXImageCount, LONG lYImageCount,
                                    const std::wstring& sMaskBitmap, COLORREF lTransColor) {
    ReleaseSurfaces();
    if (!mGDI::LoadBitmapDC(false, sSpriteBitmap, m_hSpriteDC, m_hSpriteBmp, m_hSpriteBmpOld))
        return false;
    LONG lWidth = 0;
    LONG lHeight = 0;
    ReadSheetSize(lWidth, lHeight);
    bool bMask = sMaskBitmap.empty()
                     ? BuildMask(lWidth, lHeight, lTransColor)
                     : mGDI::LoadBitmapDC(true, sMaskBitmap, m_hMaskDC, m_hMaskBmp, m_hMaskBmpOld);
    if (!bMask)
        return false;
    return CreateCellGrid(lWidth, lHeight, lXImageCount, lYImageCount);
}

PixelRect cSpriteBitmaps::CellInk(LONG lCell) const {
    if (m_lXImageCount == 0)
        throw QuillowError("Division by zero");
    const int64_t lIndex = int64_t{lCell} - 1;
    if (lIndex >= 0 && lIndex < static_cast<int64_t>(m_CellInk.size()))
        return m_CellInk[static_cast<size_t>(lIndex)];
    LONG lSrcX = 0;
    LONG lSrcY = 0;
    GetCellOrigin(lCell, lSrcX, lSrcY);
    const bool onSheet = int64_t{lSrcX} + m_lCellWidth > 0 && lSrcX < m_lSheetWidth &&
                         int64_t{lSrcY} + m_lCellHeight > 0 && lSrcY < m_lSheetHeight;
    return onSheet ? PixelRect::At(0, 0, m_lCellWidth, m_lCellHeight) : PixelRect{};
}

void cSpriteBitmaps::DirectBltSprite(HDC lHDC, LONG lX, LONG lY, LONG lCell) {
    LONG lSrcX = 0;
    LONG lSrcY = 0;
    GetCellOrigin(lCell, lSrcX, lSrcY);
    plat::BitBlt(lHDC, lX, lY, m_lCellWidth, m_lCellHeight, m_hSpriteDC, lSrcX, lSrcY, SRCCOPY);
}

bool cSpriteBitmaps::BuildMask(LONG lWidth, LONG lHeight, COLORREF lTransColor) {
    if (!mGDI::CreateBitmapDC(true, m_hMaskDC, m_hMaskBmp, m_hMaskBmpOld, lWidth, lHeight))
        return false;
    if (lTransColor == kWhite) {
        // Colour to monochrome gives 1 where the sheet has its DC's background colour, white; inverted,
        // the white pixels become the transparent 0s. The sheet is already white where transparent.
        plat::BitBlt(m_hMaskDC, 0, 0, lWidth, lHeight, nullptr, 0, 0, WHITENESS);
        plat::BitBlt(m_hMaskDC, 0, 0, lWidth, lHeight, m_hSpriteDC, 0, 0, SRCINVERT);
        return true;
    }
    HDC hTempDC = nullptr;
    HBITMAP hTempBmp = nullptr;
    HBITMAP hTempBmpOld = nullptr;
    if (!mGDI::CreateBitmapDC(true, hTempDC, hTempBmp, hTempBmpOld, lWidth, lHeight)) {
        // The helper may leave a DC without its bitmap; nobody else knows of this one.
        mGDI::DeleteBitmapDC(hTempDC, hTempBmp, hTempBmpOld);
        return false;
    }
    // Temp: 1 where the sheet has the transparent colour, 0 elsewhere.
    COLORREF lOldBkColor = plat::SetBkColor(m_hSpriteDC, lTransColor);
    plat::BitBlt(hTempDC, 0, 0, lWidth, lHeight, m_hSpriteDC, 0, 0, SRCCOPY);
    plat::SetBkColor(m_hSpriteDC, lOldBkColor);
    // Expanded through the sheet DC's white background and black text, the 1s whiten the transparent
    // pixels of the sheet and the 0s leave the rest as it was.
    plat::BitBlt(m_hSpriteDC, 0, 0, lWidth, lHeight, hTempDC, 0, 0, SRCPAINT);
    // The mask is the inverse of temp.
    plat::BitBlt(m_hMaskDC, 0, 0, lWidth, lHeight, nullptr, 0, 0, WHITENESS);
    plat::BitBlt(m_hMaskDC, 0, 0, lWidth, lHeight, hTempDC, 0, 0, SRCINVERT);
    mGDI::DeleteBitmapDC(hTempDC, hTempBmp, hTempBmpOld);
    return true;
}

void cSpriteBitmaps::GetCellOrigin(LONG lCell, LONG& lX, LONG& lY) const {
    if (m_lXImageCount == 0)
        throw QuillowError("Division by zero");
    // No check against the grid: a cell outside it gives a source rectangle partly or wholly outside the
    // sheet, which the copy clips. The remainder keeps the sign of lCell - 1, so cell 0 lies left of cell 1.
    const int64_t lIndex = int64_t{lCell} - 1;
    lX = CheckedLong(lIndex % m_lXImageCount * m_lCellWidth);
    lY = CheckedLong(lIndex / m_lXImageCount * m_lCellHeight);
}

void cSpriteBitmaps::ReleaseSurfaces() {
    m_CellInk.clear();
    mGDI::DeleteBitmapDC(m_hSpriteDC, m_hSpriteBmp, m_hSpriteBmpOld);
    mGDI::DeleteBitmapDC(m_hMaskDC, m_hMaskBmp, m_hMaskBmpOld);
    mGDI::DeleteBitmapDC(m_hBuildDC, m_hBuildBmp, m_hBuildBmpOld);
}

void cSpriteBitmaps::ReadSheetSize(LONG& lWidth, LONG& lHeight) const {
    BITMAP bm{};
    plat::GetObjectA(m_hSpriteBmp, static_cast<int>(sizeof(bm)), &bm);
    lWidth = bm.bmWidth;
    lHeight = bm.bmHeight;
}

bool cSpriteBitmaps::CreateCellGrid(LONG lWidth, LONG lHeight, LONG lXImageCount, LONG lYImageCount) {
    m_lSheetWidth = lWidth;
    m_lSheetHeight = lHeight;
    m_lCellWidth = WholeQuotient(lWidth, lXImageCount);
    m_lXImageCount = lXImageCount;
    m_lYImageCount = lYImageCount;
    m_lCellHeight = WholeQuotient(lHeight, lYImageCount);
    FindCellInk();
    return mGDI::CreateBitmapDC(false, m_hBuildDC, m_hBuildBmp, m_hBuildBmpOld, m_lCellWidth, m_lCellHeight);
}

// Outside a cell's ink (the rectangle around its opaque mask pixels) drawing the cell leaves every
// destination pixel as it was, so that part can be left out; a cell without ink, wholly. Where the answer
// cannot be found, every cell counts as inked all over.
void cSpriteBitmaps::FindCellInk() {
    const int64_t lCells = int64_t{m_lXImageCount} * m_lYImageCount;
    if (m_lCellWidth <= 0 || m_lCellHeight <= 0 || lCells <= 0 || lCells > kMaxCellsLookedAt)
        return;
    m_CellInk.assign(static_cast<size_t>(lCells), PixelRect::At(0, 0, m_lCellWidth, m_lCellHeight));
    HDC hFoldDC = nullptr;
    HBITMAP hFoldBmp = nullptr;
    HBITMAP hFoldBmpOld = nullptr;
    if (mGDI::CreateBitmapDC(true, hFoldDC, hFoldBmp, hFoldBmpOld, m_lCellWidth, m_lCellHeight)) {
        for (LONG lCell = 1; lCell <= lCells; ++lCell)
            m_CellInk[static_cast<size_t>(lCell - 1)] = MaskCellInk(hFoldDC, lCell);
    }
    mGDI::DeleteBitmapDC(hFoldDC, hFoldBmp, hFoldBmpOld);
}

// The columns that hold an opaque pixel show in the top row of the cell's mask folded onto it, the rows in
// the left column of the mask folded onto that; reading from both ends of each finds the ink's edges.
PixelRect cSpriteBitmaps::MaskCellInk(HDC hFoldDC, LONG lCell) const {
    PixelRect ink;
    const LONG w = FoldedMaskCell(hFoldDC, lCell, true);
    while (ink.left < w && plat::GetPixel(hFoldDC, ink.left, 0) == kBlack)
        ++ink.left;
    if (ink.left == w)
        return PixelRect{};
    ink.right = w;
    while (plat::GetPixel(hFoldDC, ink.right - 1, 0) == kBlack)
        --ink.right;
    const LONG h = FoldedMaskCell(hFoldDC, lCell, false);
    ink.top = 0;
    while (plat::GetPixel(hFoldDC, 0, ink.top) == kBlack)
        ++ink.top;
    ink.bottom = h;
    while (plat::GetPixel(hFoldDC, 0, ink.bottom - 1) == kBlack)
        --ink.bottom;
    return ink;
}

// Copies the cell's mask to a one-bit surface and folds it in halves, OR-ing one half onto the other: the
// bottom half onto the top until one row is left (bKeepColumns), or the right half onto the left until one
// column is. A pixel of that row (column) is white exactly when its column (row) of the mask has a white
// pixel: a few blits instead of reading every pixel. Returns the length of the row (column).
LONG cSpriteBitmaps::FoldedMaskCell(HDC hFoldDC, LONG lCell, bool bKeepColumns) const {
    LONG lSrcX = 0;
    LONG lSrcY = 0;
    GetCellOrigin(lCell, lSrcX, lSrcY);
    LONG w = m_lCellWidth;
    LONG h = m_lCellHeight;
    // Cleared first (x XOR x), since a mask smaller than the sheet leaves part of the copy undone.
    plat::BitBlt(hFoldDC, 0, 0, w, h, hFoldDC, 0, 0, SRCINVERT);
    plat::BitBlt(hFoldDC, 0, 0, w, h, m_hMaskDC, lSrcX, lSrcY, SRCCOPY);
    if (bKeepColumns) {
        while (h > 1) {
            const LONG lHalf = (h + 1) / 2;
            plat::BitBlt(hFoldDC, 0, 0, w, h - lHalf, hFoldDC, 0, lHalf, SRCPAINT);
            h = lHalf;
        }
        return w;
    }
    while (w > 1) {
        const LONG lHalf = (w + 1) / 2;
        plat::BitBlt(hFoldDC, 0, 0, w - lHalf, h, hFoldDC, lHalf, 0, SRCPAINT);
        w = lHalf;
    }
    return h;
}
