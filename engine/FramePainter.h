// Runs one frame's drawing over the sprites of one scene and copies what changed to the window.
//
// The pixels it leaves in the window after every frame are exactly those of the sprites' own passes run
// over all of them in painter's order on a stage of the scene's size (erase every sprite, save under every
// new place, draw every sprite, copy each one's old and new rectangle): the scene's background with every
// sprite drawn on it in that order. It gets there with far fewer drawing calls, and with no stage:
//  - the background is read where it is needed from the scene's view into the desktop picture;
//  - a drawing that shows nothing (a cell with an empty mask, or a place wholly off the scene) is left
//    out, and so is a sprite drawn exactly as last time, as long as nothing changes around it;
//  - the rectangles the changing sprites leave or take are joined into a few (RectSet); each is composed
//    in a small scratch picture (background, then every sprite that shows there in painter's order, clipped
//    to it) and copied to the window in one piece. A rectangle larger than the scratch is composed in
//    scratch-sized pieces, each finished before the next.
// Outside those rectangles nothing changes: every pixel there is made of the same background and the same
// drawings as before. The window only ever gets finished pixels, and a frame touches the rows of the
// background, the scratch and the window alone. A repaint of any part composes it the same way.
#pragma once

#include "engine/BackgroundView.h"
#include "engine/RectSet.h"
#include "engine/cBitmap.h"
#include "platform/Drawing.h"
#include "platform/PixelRect.h"

#include <vector>

class cSprite;

class FramePainter {
public:
    // maxWastedPixels: how far the changed rectangles of a frame are joined (see RectSet).
    explicit FramePainter(int64_t maxWastedPixels = RectSet::kDefaultMaxWastedPixels);
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // The scratch size that holds most of a frame's changed rectangles whole for these sprites: two of
    // the largest cell side by side, and the room RectSet may waste joining them, in each direction.
    static void ScratchSizeFor(const std::vector<cSprite*>& sprites, LONG& lWidth, LONG& lHeight);

    // Readies the painter for a scene of lWidth x lHeight over background: makes the scratch picture,
    // lScratchWidth x lScratchHeight but no larger than the scene (and at least one pixel), kept until the
    // next Start. False when it cannot be made; PaintFrame and Repaint then throw QuillowError.
    bool Start(const BackgroundView& background, LONG lWidth, LONG lHeight, LONG lScratchWidth,
               LONG lScratchHeight);

    // sprites: every sprite that takes part in the frame, in painter's order, already moved for it. The
    // window shows the scene's (0, 0) at (lOffsetX, lOffsetY). Throws QuillowError, before anything is
    // drawn, for a sprite without a sheet or with a sheet that never got its cell grid.
    void PaintFrame(const std::vector<cSprite*>& sprites, HDC hWindowDC, LONG lOffsetX = 0,
                    LONG lOffsetY = 0);
    // The part (scene coordinates) of the scene as the last frame left it (before the first: the
    // background alone) onto the window, clipped to the scene. The frames' state stays as it was.
    void Repaint(const PixelRect& part, HDC hWindowDC, LONG lOffsetX = 0, LONG lOffsetY = 0) const;

    // What the last frame composed and copied to the window, in scene coordinates.
    const RectSet& Changed() const { return m_Changed; }

private:
    // One sprite's part in the frame.
    struct Step {
        cSprite* sprite;
        PixelRect drawn; // its last drawing, on the scene
        PixelRect next;  // this frame's drawing, on the scene
        bool drawnShows; // the last drawing put pixels on the scene
        bool nextShows;  // this frame's drawing puts pixels on the scene
        bool changed;    // this frame's drawing differs from the last one
    };

    void Plan(const std::vector<cSprite*>& sprites);
    void ComposeToWindow(const PixelRect& rect, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) const;
    void ComposePiece(const PixelRect& piece, HDC hWindowDC, LONG lOffsetX, LONG lOffsetY) const;
    void ThrowUnlessStarted() const;

    BackgroundView m_Background;
    PixelRect m_SceneRect;
    cBitmap m_Scratch; // none until Start made it
    std::vector<Step> m_Steps;
    RectSet m_Changed;
};
