// One moving figure of the scene. It shows one cell of a shared sprite sheet at a time and moves over the
// stage (a screen-sized off-screen picture in which each frame is composed) without harming it: it keeps
// a copy of the stage pixels under the place where it was drawn, so that it can erase itself, and it
// remembers its last two drawing places, so that only the part of the stage that changed is copied to the
// screen, in one copy or two.
//
// Its own passes run in four over all the sprites of a frame: RestoreBackground, then (after moving)
// StoreBackground at (X, Y), then TransparentDraw at (X, Y) without the build DC, then StageToScreen.
// Since every save comes after all erases, each buffer holds only background pixels, so overlapping
// sprites erase correctly in any order. The scene's frames go through the frame painter instead, which
// gives the same pixels from the sprites' records of their drawings (the second half of this class) and
// needs neither the saved pixels nor a stage: coordinates called the stage's below are the scene's.
#pragma once

#include "platform/Drawing.h"
#include "platform/PixelRect.h"

#include <cstdint>
#include <memory>

class cSpriteBitmaps;

class cSprite {
public:
    cSprite();
    ~cSprite();
    cSprite(const cSprite&) = delete;
    cSprite& operator=(const cSprite&) = delete;

    LONG XDir() const { return m_lXDir; }
    void XDir(LONG lXDir) { m_lXDir = lXDir; }
    LONG YDir() const { return m_lYDir; }
    void YDir(LONG lYDir) { m_lYDir = lYDir; }
    // One step of movement; no bounds, no wrapping, no drawing.
    void IncrementPosition();
    bool Active() const { return m_bActive; }
    void Active(bool bActive) { m_bActive = bActive; }
    LONG X() const { return m_lX; }
    void X(LONG lX) { m_lX = lX; }
    LONG Y() const { return m_lY; }
    void Y(LONG lY) { m_lY = lY; }
    // Copies the sprite's old and new rectangles from the stage to the screen, where (lOffsetX, lOffsetY)
    // is the screen position of the stage's (0, 0): a stage per monitor sits at its monitor's place in the
    // window. Only what lies on the stage is copied, so nothing reaches the window beyond the stage.
    void StageToScreen(HDC lHDC, HDC lStageHDC, LONG lOffsetX = 0, LONG lOffsetY = 0) const;
    LONG Cell() const { return m_lCell; }
    void Cell(int16_t iCell) { m_lCell = iCell; }
    LONG PreviousX() const { return m_lPreviousX; }
    LONG PreviousY() const { return m_lPreviousY; }
    // True when the last two drawings lie more than 24 pixels apart (horizontal plus vertical distance).
    bool BltInTwo() const;
    LONG Width() const { return m_lWidth; }
    LONG Height() const { return m_lHeight; }
    void StoreBackground(HDC hDC, LONG lX, LONG lY);
    // Records (lX, lY) and lCell as the latest drawing, then draws through the sheet. Throws QuillowError
    // without a sheet, after recording.
    void TransparentDraw(HDC hDC, LONG lX, LONG lY, LONG lCell, bool bUseBuildDC);
    // Makes the background buffer at the sheet's cell size; hDC is not used. Throws QuillowError without
    // a sheet.
    void Create(HDC hDC);
    // Puts the saved pixels back where the sprite was last drawn; nothing until something was stored.
    void RestoreBackground(HDC hDC);
    // Assigns the sheet and takes its cell size at once; the buffer keeps its size until the next Create.
    // Throws QuillowError for no sheet.
    void SpriteData(std::shared_ptr<cSpriteBitmaps> cSpriteData);

    // ---- What the frame painter needs to leave out work that cannot change a pixel ----
    // The rectangle the sprite would be drawn in now, at (X, Y), and the one it was last drawn in.
    PixelRect Rect() const { return PixelRect::At(m_lX, m_lY, m_lWidth, m_lHeight); }
    PixelRect DrawnRect() const { return PixelRect::At(m_lDrawnX, m_lDrawnY, m_lWidth, m_lHeight); }
    // Where drawing the current cell at (X, Y) can change pixels (its ink): part of Rect, empty for a cell
    // that shows nothing. Throws QuillowError, as TransparentDraw does, without a sheet or with a sheet that
    // never got its cell grid.
    PixelRect InkRect() const;
    // Where the last drawing could have changed pixels: its ink when the painter made it, its whole
    // rectangle otherwise.
    PixelRect DrawnInkRect() const { return m_DrawnInk; }
    // Whether drawing the current cell can change a pixel at all. Throws as InkRect.
    bool CellShows() const;
    // True when the sprite would now be drawn exactly as last time (same place, same cell) and that last
    // drawing was the frame painter's, so that DrawnShows tells what it left on the stage.
    bool DrawnAsNow() const;
    // Whether the last drawing put pixels on the stage. A drawing outside the painter counts as showing.
    bool DrawnShows() const { return m_bDrawnShows; }
    // The painter's record of this frame's drawing: (X, Y) and Cell become the latest drawing, exactly as
    // TransparentDraw records them, and bShows tells whether that drawing puts pixels on the stage.
    void RecordPaint(bool bShows);
    // Draws the latest drawing again, transparently and without the build DC, but only its part inside
    // rect (stage coordinates), onto hDC whose (0, 0) is the stage's (lOriginX, lOriginY): a picture that
    // holds only a piece of the stage. Throws QuillowError without a sheet.
    void DrawPart(HDC hDC, const PixelRect& rect, LONG lOriginX = 0, LONG lOriginY = 0);

private:
    void RecordDrawing(LONG lX, LONG lY, LONG lCell);
    void ReleaseBackground();
    const cSpriteBitmaps& Sheet() const;

    HDC m_hBackDC = nullptr;
    HBITMAP m_hBackBmp = nullptr;
    HBITMAP m_hBackBmpOld = nullptr;
    std::shared_ptr<cSpriteBitmaps> m_cSpriteBitmaps;
    LONG m_lCell = 0;
    LONG m_lX = 0;
    LONG m_lY = 0;
    LONG m_lDrawnX;
    LONG m_lDrawnY;
    LONG m_lPreviousX;
    LONG m_lPreviousY;
    LONG m_lWidth = 0;
    LONG m_lHeight = 0;
    bool m_bBackStored = false;
    bool m_bActive = false;
    LONG m_lXDir = 0;
    LONG m_lYDir = 0;
    // Skip state of the frame painter: the cell of the last drawing, whether that drawing showed, and
    // whether the painter made it (only then are the other two known).
    LONG m_lDrawnCell = 0;
    PixelRect m_DrawnInk;
    bool m_bDrawnShows = false;
    bool m_bPainterDrew = false;
};
