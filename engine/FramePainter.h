// Runs one frame's drawing passes over the sprites of one stage and copies what changed to the window.
//
// The passes are the sprites' own, each over all sprites in painter's order before the next begins: erase
// (RestoreBackground), save (StoreBackground at X, Y), draw (without the build DC) and show. The pixels
// that reach the stage and the window are exactly those of these passes run over every sprite; the
// painter leaves out only work that cannot change a pixel:
//  - a drawing that shows nothing (a cell with an empty mask, or a place wholly off the stage) is neither
//    saved nor drawn, and is not erased later either;
//  - a sprite to be drawn exactly as last time is left alone, unless a sprite that changes overlaps it:
//    then it is erased, saved and drawn again in its turn, and so is every unchanged sprite overlapping
//    it, so that the stacking stays right and every buffer still saves nothing but background;
//  - the show pass copies the rectangles of the sprites that changed, joined into a few (RectSet), where
//    each sprite would copy its own old and new rectangles.
// Why this is enough: outside the rectangles of the sprites that change, every pixel is made of the same
// background and the same drawings as before, and within them every sprite that covers a pixel is erased
// and drawn again, in order.
#pragma once

#include "engine/PixelRect.h"
#include "engine/RectSet.h"
#include "platform/Platform.h"

#include <vector>

class cBitmap;
class cSprite;

class FramePainter {
public:
    FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // sprites: every sprite that takes part in the frame, in painter's order, already moved for it; stage:
    // the surface the frames are composed in. The window shows the stage's (0, 0) at (lOffsetX, lOffsetY).
    // Throws QuillowError, before anything is drawn, for a sprite without a sheet or with a sheet that never
    // got its cell grid.
    void PaintFrame(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                    LONG lOffsetX = 0, LONG lOffsetY = 0);

    // What the last frame copied to the window, in stage coordinates.
    const RectSet& Copied() const { return m_Changed; }

private:
    // One sprite's part in the frame.
    struct Step {
        cSprite* sprite;
        PixelRect drawn; // its last drawing, on the stage
        PixelRect next;  // this frame's drawing, on the stage
        bool drawnShows; // the last drawing put pixels on the stage
        bool nextShows;  // this frame's drawing puts pixels on the stage
        bool changed;    // this frame's drawing differs from the last one
        bool redo;       // erased, saved and drawn again this frame
    };

    void Plan(const std::vector<cSprite*>& sprites, const PixelRect& stageRect);
    void TakeInOverlapped();
    bool OverlapsRedone(const PixelRect& rect) const;
    void RunPasses(const cBitmap& stage);
    void Show(const cBitmap& stage, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY);

    std::vector<Step> m_Steps;
    RectSet m_Changed;
};
