// Reads the saver window and its monitors' scenes as they stand, for the scene tests: short names for what
// the window and the scenes show of themselves.
#pragma once

#include "engine/cBitmap.h"
#include "platform/PixelRect.h"
#include "platform/sim/Sim.h"
#include "scene/Form1.h"
#include "scene/MonitorScene.h"
#include "scene/SpriteSheetSet.h"

#include <memory>
#include <utility>
#include <vector>

class MonitorSceneProbe {
public:
    explicit MonitorSceneProbe(const MonitorScene& scene) : s(scene) {}
    const MonitorScene& s;

    bool Sized() const { return s.Started(); }
    // The part (the scene's coordinates) of the scene as its last frame left it, composed anew by the
    // scene's repaint, row by row; what lies outside the scene is black.
    std::vector<COLORREF> Composed(const PixelRect& part) const {
        cBitmap picture;
        if (!picture.CreateAtSize(part.Width(), part.Height()))
            return {};
        s.PaintPart(picture.hDC(), -part.left, -part.top, part);
        return sim::ReadPixels(picture.hDC(), 0, 0, part.Width(), part.Height());
    }
    // The whole scene so.
    std::vector<COLORREF> Composed() const {
        const RECT r = s.Rect();
        return Composed(PixelRect::At(0, 0, r.right - r.left, r.bottom - r.top));
    }
    RECT Rect() const { return s.Rect(); } // in the window
    int16_t EventMode() const { return s.EventMode(); }
    bool Walking() const { return s.Walking(); }
    const cSprite& Clover(int i) const { return s.Clover(i); }
    const cSprite& Logo() const { return s.Logo(); }
    const cSprite& WalkRight() const { return s.WalkRight(); }
    const cSprite& WalkLeft() const { return s.WalkLeft(); }
    LONG CloverStep() const { return s.CloverStep(); }
    int CloverCount() const { return s.CloverCount(); }
    // The sprites the last frame took through its passes.
    size_t FrameSpriteCount() const { return s.FrameSpriteCount(); }
    // The pop-up of an event mode from 1 (bottom) to 4 (right); nullptr for any other mode.
    const cSprite* PopUp(int mode) const { return s.PopUpSprite(mode); }
    std::vector<const cSprite*> AllSprites() const {
        std::vector<const cSprite*> all;
        for (int i = 1; i <= s.CloverCount(); ++i)
            all.push_back(&s.Clover(i));
        for (int mode = 1; mode <= 4; ++mode)
            all.push_back(PopUp(mode));
        all.push_back(&Logo());
        all.push_back(&WalkRight());
        all.push_back(&WalkLeft());
        return all;
    }

    // The sprites of a frame in painter's order, each with its sheet from the set given.
    std::vector<std::pair<const cSprite*, std::shared_ptr<cSpriteBitmaps>>>
    PainterOrder(const SpriteSheetSet& sheets) const {
        std::vector<std::pair<const cSprite*, std::shared_ptr<cSpriteBitmaps>>> order;
        for (int i = 1; i <= s.CloverCount(); ++i)
            if (s.Clover(i).Active())
                order.emplace_back(&s.Clover(i), sheets.Sheet(SpriteSheetSet::Clover));
        order.emplace_back(&s.Logo(), sheets.Sheet(SpriteSheetSet::Logo));
        order.emplace_back(&s.WalkRight(), sheets.Sheet(SpriteSheetSet::WalkRight));
        order.emplace_back(&s.WalkLeft(), sheets.Sheet(SpriteSheetSet::WalkLeft));
        const SpriteSheetSet::Figure popUps[] = {SpriteSheetSet::PopBottom, SpriteSheetSet::PopLeft,
                                                 SpriteSheetSet::PopTop, SpriteSheetSet::PopRight};
        for (int edge = 0; edge < 4; ++edge)
            order.emplace_back(PopUp(edge + 1), sheets.Sheet(popUps[edge]));
        return order;
    }
};

class Form1Probe {
public:
    explicit Form1Probe(Form1& form) : f(form) {}
    Form1& f;

    size_t SceneCount() const { return f.SceneCount(); }
    MonitorSceneProbe Scene(size_t i) const { return MonitorSceneProbe(f.Scene(i)); }
    bool SheetsLoaded() const { return f.LoadedSheetSet(SpriteSheetSet::kBaseScale) != nullptr; }
    // Whether the first monitor's scene runs: its stage made and sized.
    bool Running() const { return f.SceneCount() > 0 && Scene(0).Sized(); }
    long Frames() const { return f.Frames(); }
    bool DisplaysOn() const { return f.DisplaysOn(); }
    // The first monitor's sprites in painter's order, with the sheets drawn for 100%.
    std::vector<std::pair<const cSprite*, std::shared_ptr<cSpriteBitmaps>>> PainterOrder() const {
        return Scene(0).PainterOrder(*f.LoadedSheetSet(SpriteSheetSet::kBaseScale));
    }
    // Starts the event of the mode on every scene where none runs, as the figure timer does when its
    // random number picks that mode.
    void StartEvent(int mode) {
        sim::SetNextRandom((mode - 1 + 0.5) / 6);
        f.TimerPop_Timer();
    }

    // The scene of the first monitor, the only one on a single screen.
    int16_t EventMode() const { return Scene(0).EventMode(); }
    bool Walking() const { return Scene(0).Walking(); }
    const cSprite& Clover(int i) const { return Scene(0).Clover(i); }
    const cSprite& Logo() const { return Scene(0).Logo(); }
    const cSprite& WalkRight() const { return Scene(0).WalkRight(); }
    const cSprite& WalkLeft() const { return Scene(0).WalkLeft(); }
    const cSprite* PopUp(int mode) const { return Scene(0).PopUp(mode); }
    std::vector<const cSprite*> AllSprites() const { return Scene(0).AllSprites(); }
};
