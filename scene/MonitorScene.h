// The scene of one monitor: what the saver shows on a single screen, within that monitor's rectangle. It
// has its own sprites, its view into the one desktop picture (its part of it, not a copy), and the state of
// its own random events, all in the monitor's own pixel coordinates (its top-left corner is (0, 0)), so the
// single-screen algorithm runs unchanged inside it; its frames reach the saver window at the monitor's place
// there. The sheets come from a set shared with the other monitors of the same scale.
//
// The user's settings, as the scene was made with them, decide how many clovers drift, how long the steps of
// the clovers and walkers are, and whether the figure ever comes. A scene that spans several monitors is
// one such scene over the rectangle that holds them; its logo may stand in a corner other than its own.
//
// The sprites take every pass in one order: the active clovers 1 to N, the logo, the right walker, the
// left walker, then the bottom, left, top and right pop-ups.
#pragma once

#include "engine/FramePainter.h"
#include "engine/cSprite.h"
#include "engine/cTile.h"
#include "platform/Drawing.h"
#include "platform/PixelRect.h"
#include "scene/SaverSettings.h"
#include "scene/SpriteSheetSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MonitorScene {
public:
    // rectInWindow: the monitor's place in the saver window's client area. The logo stands in the scene's
    // bottom-right corner until LogoCorner says otherwise.
    explicit MonitorScene(const RECT& rectInWindow, const SaverSettings& settings);
    MonitorScene(const MonitorScene&) = delete;
    MonitorScene& operator=(const MonitorScene&) = delete;

    // Where the logo's bottom-right corner stands, in the scene's own coordinates; before StartValues.
    void LogoCorner(LONG lRight, LONG lBottom);
    // Set-up, first step: the sprites on the set's sheets, then the clovers with their random directions
    // and places. Figures drawn larger for a scaled monitor move in steps as much larger; the user's speed
    // lengthens or shortens every step.
    void CreateSprites(const SpriteSheetSet& sheets, HDC hWindowDC);
    // Set-up, second step: the scene's background, a view into its rectangle of picture, a picture of the
    // whole window whose top-left corner lies at (pictureX, pictureY) of the window; what the picture does
    // not cover is black. The picture must outlive the scene and keep its image while the scene runs. Then
    // the frame painter's scratch picture, sized for the sprites. Throws QuillowError before CreateSprites
    // and when the scratch picture cannot be made.
    void CreateBackground(const cTile& picture, LONG pictureX = 0, LONG pictureY = 0);

    // Start values of the frame loop: the figures at their places, the first event (always a pop-up).
    // Throws QuillowError when the set-up did not make the sprites and the background.
    void StartValues();
    // The whole scene as the last frame left it (the background alone before the first) onto the window,
    // at the monitor's place; nothing before CreateBackground.
    void Paint(HDC hWindowDC) const;
    // The part (the scene's coordinates) of the scene as the last frame left it onto hDC, whose (lX, lY)
    // stands for the scene's (0, 0).
    void PaintPart(HDC hDC, LONG lX, LONG lY, const PixelRect& part) const;
    // One frame: advance the event, move the sprites, then let the painter erase, draw and copy what changed
    // to the window.
    void RunFrame(HDC hWindowDC);
    // The timer's work on this monitor: when no event runs here, one of the six starts at random.
    void StartRandomEvent();

    // ---- The scene as it stands, for whoever watches it run ----

    RECT Rect() const { return m_Rect; } // its place in the window
    // True once the start values are set: the frames may run.
    bool Started() const { return m_bStarted; }
    // 0 while no event runs; 1 to 4 a pop-up from the bottom, left, top or right edge; 5 and 6 the walkers.
    int16_t EventMode() const { return m_EventMode; }
    bool Walking() const { return m_Walking; }
    int CloverCount() const { return m_CloverCount; }
    LONG CloverStep() const { return m_lCloverStep; }
    // Clover 1 to CloverCount(); the figures once CreateSprites has made them.
    const cSprite& Clover(int i) const { return *m_Clovers.at(static_cast<size_t>(i)); }
    const cSprite& Logo() const { return *m_LogoSprite; }
    const cSprite& WalkRight() const { return *m_WalkRightSprite; }
    const cSprite& WalkLeft() const { return *m_WalkLeftSprite; }
    // The pop-up of an event mode from 1 to 4; nullptr for any other mode.
    const cSprite* PopUpSprite(int mode) const;
    // The sprites that took part in the last frame.
    size_t FrameSpriteCount() const { return m_FrameSprites.size(); }

private:
    // Event modes 1 to 4 are the pop-ups of the edges in this order.
    enum Edge { Bottom, Left, Top, Right, kEdges };

    struct PopUp {
        std::unique_ptr<cSprite> sprite;
        int16_t cell = 0;
        int16_t count = 0;
        bool rising = false;
    };

    void CreateSprite(const std::shared_ptr<cSpriteBitmaps>& sheet, std::unique_ptr<cSprite>& sprite,
                      HDC hWindowDC);
    void InitCloverDownRight(cSprite& sprite);
    void InitCloverUpLeft(cSprite& sprite);
    void InitClover(cSprite& sprite, LONG k);
    bool SpritesExist() const;
    void PlacePopUp(Edge edge);
    void AnimatePopUp(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising);
    void EventStep();
    void WalkStep(cSprite& walker, int16_t& walkCell);
    void MoveSprites();
    void EndWalkIfGone(cSprite& walker, bool gone, LONG parkX);
    template <typename Fn> void ForEachSprite(Fn fn);
    LONG Width() const { return m_Rect.right - m_Rect.left; }
    LONG Height() const { return m_Rect.bottom - m_Rect.top; }

    RECT m_Rect; // in the window

    std::unique_ptr<cSprite> m_LogoSprite;
    std::unique_ptr<cSprite> m_WalkRightSprite;
    std::unique_ptr<cSprite> m_WalkLeftSprite;
    std::array<PopUp, kEdges> m_PopUps;
    std::vector<std::unique_ptr<cSprite>> m_Clovers; // 1 to the number of clovers; element 0 unused
    bool m_bBackground = false; // CreateBackground has given the painter the background and its scratch
    // The frame's drawing passes, and the sprites that take part in a frame, in painter's order.
    FramePainter m_FramePainter;
    std::vector<cSprite*> m_FrameSprites;

    int m_CloverCount = SaverSettings::kCloversDefault;
    int m_SpeedPercent = SaverSettings::kSpeedDefault;
    bool m_bFigures = true; // false: the figure never comes
    LONG m_lLogoRight = 0;
    LONG m_lLogoBottom = 0;

    // Pixels a frame: 8 for figures drawn for 100%, as much more as a larger set's figures are larger, then
    // the user's speed percent of that.
    LONG m_lCloverStep = 8;
    LONG m_lWalkRightStep = 8;
    LONG m_lWalkLeftStep = 8;

    int16_t m_WalkRightCell = 0;
    int16_t m_WalkLeftCell = 0;
    bool m_Walking = false;
    int16_t m_EventMode = 0;
    bool m_bStarted = false;
    int32_t m_ScreenHeight = 0;
    int32_t m_ScreenWidth = 0;
};
