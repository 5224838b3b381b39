// Runs one frame's drawing over the sprites of one stage and copies what changed to the window.
//
// The pixels it leaves on the stage and in the window after every frame are exactly those of the sprites'
// own passes run over all of them in painter's order (erase every sprite, save under every new place, draw
// every sprite, copy each one's old and new rectangle): the stage's background with every sprite drawn on
// it in that order. It gets there with far fewer drawing calls:
//  - it keeps a copy of the background, taken before the first frame, and erases by copying from it;
//  - a drawing that shows nothing (a cell with an empty mask, or a place wholly off the stage) is left
//    out, and so is a sprite drawn exactly as last time, as long as nothing changes around it;
//  - the rectangles the changing sprites leave or take are joined into a few (RectSet); each is put back
//    to background, every sprite that shows there is drawn into it in painter's order, clipped to it, and
//    it is copied to the window in one piece.
// Outside those rectangles nothing changes: every pixel there is made of the same background and the same
// drawings as before. Drawing one sprite twice into overlapping rectangles gives what drawing it once does.
// Without a background copy (it could not be made) the painter runs the sprites' own passes instead.
#pragma once

#include "engine/RectSet.h"
#include "engine/cBitmap.h"
#include "platform/Drawing.h"
#include "platform/PixelRect.h"

#include <memory>
#include <vector>

class cSprite;

class FramePainter {
public:
    // maxWastedPixels: how far the changed rectangles of a frame are joined (see RectSet).
    explicit FramePainter(int64_t maxWastedPixels = RectSet::kDefaultMaxWastedPixels);
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Copies the stage as it is now, before any sprite is drawn on it: the background every frame is
    // composed over. False when the copy could not be made; the frames then take the sprites' own passes.
    bool TakeBackground(const cBitmap& stage);
    // Frees the background copy (the owner of the stage lets go of everything at once).
    void ReleaseBackground() { m_Background.reset(); }

    // sprites: every sprite that takes part in the frame, in painter's order, already moved for it; stage:
    // the surface the frames are composed in. The window shows the stage's (0, 0) at (lOffsetX, lOffsetY).
    // Throws QuillowError, before anything is drawn, for a sprite without a sheet or with a sheet that never
    // got its cell grid.
    void PaintFrame(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                    LONG lOffsetX = 0, LONG lOffsetY = 0);

    // What the last frame put back to background, redrew and copied to the window, in stage coordinates.
    const RectSet& Changed() const { return m_Changed; }

private:
    // One sprite's part in the frame.
    struct Step {
        cSprite* sprite;
        PixelRect drawn; // its last drawing, on the stage
        PixelRect next;  // this frame's drawing, on the stage
        bool drawnShows; // the last drawing put pixels on the stage
        bool nextShows;  // this frame's drawing puts pixels on the stage
        bool changed;    // this frame's drawing differs from the last one
    };

    void Plan(const std::vector<cSprite*>& sprites, const PixelRect& stageRect);
    void Compose(const cBitmap& stage, const PixelRect& rect);
    void RunPlainPasses(const std::vector<cSprite*>& sprites, const cBitmap& stage, HDC hWindowDC,
                        LONG lOffsetX, LONG lOffsetY);

    std::unique_ptr<cBitmap> m_Background; // none until taken, and when it could not be made
    std::vector<Step> m_Steps;
    RectSet m_Changed;
};
