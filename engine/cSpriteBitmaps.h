// One sprite sheet: a bitmap divided into a grid of equal cells (the frames of one animated figure), a
// mask telling which of its pixels are opaque, and a one-cell working surface. It draws any cell onto a DC
// so that the transparent pixels leave the destination untouched. Sprites share a sheet through a
// shared_ptr, so sixteen clovers draw from one copy of the clover.
//
// Conventions on which transparent drawing rests: in the mask a white pixel (1) marks an opaque sheet pixel,
// a black one (0) a transparent pixel; in the sheet every transparent pixel is white. A creation that builds
// the mask from the transparent colour makes them so. A sheet given with a mask of its own is taken as it
// is: it must already be white wherever its mask is black, or drawing a cell changes pixels outside the
// cell's ink. Cells are numbered from 1, row by row from the top-left cell.
#pragma once

#include "platform/Drawing.h"
#include "platform/PixelRect.h"

#include <string>
#include <vector>

class Picture;

class cSpriteBitmaps {
public:
    cSpriteBitmaps() = default;
    ~cSpriteBitmaps();
    cSpriteBitmaps(const cSpriteBitmaps&) = delete;
    cSpriteBitmaps& operator=(const cSpriteBitmaps&) = delete;

    // Draws cell lCell with its top-left pixel at (lX, lY) of hDCDest, leaving the destination as it was
    // where the mask says transparent. The destination must keep the default colours of a memory DC
    // (white background, black text). With bUseBuildDC the cell is composed on the working surface and put
    // down in one copy, so the destination never shows the intermediate white rectangle. Throws QuillowError
    // when the sheet never got its cell grid.
    void TransparentDraw(HDC hDCDest, LONG lX, LONG lY, LONG lCell, bool bUseBuildDC = true);
    // The part of TransparentDraw (without the working surface) that falls inside part, a rectangle of the
    // destination: the same pixels there, and none elsewhere touched. Throws as TransparentDraw does.
    void TransparentDrawPart(HDC hDCDest, LONG lX, LONG lY, LONG lCell, const PixelRect& part);

    // Both creations first release whatever the sheet held. Without a mask picture or file the mask is
    // built from lTransColor, and the sheet's pixels of that colour are turned white. Failures give false;
    // a zero column or row count throws QuillowError.
    bool CreateFromPicture(const Picture& oPic, LONG lXImageCount, LONG lYImageCount,
                           const Picture* oMaskPic = nullptr, COLORREF lTransColor = 0xFFFFFF);
    bool CreateFromFile(const std::wstring& sSpriteBitmap, LONG lXImageCount, LONG lYImageCount,
                        const std::wstring& sMaskBitmap = L"", COLORREF lTransColor = 0xFFFFFF);

    LONG CellWidth() const { return m_lCellWidth; }
    LONG CellHeight() const { return m_lCellHeight; }

    // Copies cell lCell to (lX, lY) of lHDC as it is in the sheet, without transparency.
    void DirectBltSprite(HDC lHDC, LONG lX, LONG lY, LONG lCell);

    // The part of cell lCell that drawing it can change, relative to the cell's top-left pixel: the
    // smallest rectangle around the opaque pixels of its mask, as found once when the sheet was made
    // (outside it the mask is transparent and the sheet white, so drawing leaves every pixel as it was).
    // Empty when the cell has no opaque pixel. A cell number outside the grid changes nothing when its
    // rectangle lies wholly off the sheet (drawing it is clipped away), and may change its whole rectangle
    // otherwise. Throws QuillowError, as drawing does, when the sheet never got its cell grid.
    PixelRect CellInk(LONG lCell) const;
    // Whether drawing cell lCell can change a pixel at all: whether its ink is not empty. Throws as CellInk.
    bool CellShows(LONG lCell) const { return !CellInk(lCell).Empty(); }

private:
    bool BuildMask(LONG lWidth, LONG lHeight, COLORREF lTransColor);
    void GetCellOrigin(LONG lCell, LONG& lX, LONG& lY) const;
    void ReleaseSurfaces();
    void ReadSheetSize(LONG& lWidth, LONG& lHeight) const;
    bool CreateCellGrid(LONG lWidth, LONG lHeight, LONG lXImageCount, LONG lYImageCount);
    void FindCellInk();
    PixelRect MaskCellInk(HDC hFoldDC, LONG lCell) const;
    LONG FoldedMaskCell(HDC hFoldDC, LONG lCell, bool bKeepColumns) const;

    HDC m_hSpriteDC = nullptr;
    HBITMAP m_hSpriteBmp = nullptr;
    HBITMAP m_hSpriteBmpOld = nullptr;
    HDC m_hMaskDC = nullptr;
    HBITMAP m_hMaskBmp = nullptr;
    HBITMAP m_hMaskBmpOld = nullptr;
    HDC m_hBuildDC = nullptr;
    HBITMAP m_hBuildBmp = nullptr;
    HBITMAP m_hBuildBmpOld = nullptr;
    LONG m_lCellWidth = 0;
    LONG m_lCellHeight = 0;
    LONG m_lXImageCount = 0;
    LONG m_lYImageCount = 0;
    std::vector<PixelRect> m_CellInk; // by cell number - 1; empty until the grid exists
    LONG m_lSheetWidth = 0;           // the sheet's own size, for cells outside the grid
    LONG m_lSheetHeight = 0;
};
