// Reads and steps the private state of the saver window and of its monitors' scenes, for the scene tests.
#pragma once

#include "scene/Form1.h"
#include "scene/MonitorScene.h"
#include "scene/SpriteSheetSet.h"

#include <memory>
#include <utility>
#include <vector>

class MonitorSceneProbe {
public:
    explicit MonitorSceneProbe(MonitorScene& scene) : s(scene) {}
    MonitorScene& s;

    HDC StageDC() const { return s.m_Stage ? s.m_Stage->hDC() : nullptr; }
    bool Sized() const { return s.m_Stage && s.m_ScreenWidth > 0; }
    LONG StageWidth() const { return s.m_Stage ? s.m_Stage->Width() : 0; }
    LONG StageHeight() const { return s.m_Stage ? s.m_Stage->Height() : 0; }
    RECT Rect() const { return s.m_Rect; } // in the window
    int16_t& EventMode() { return s.m_EventMode; }
    bool& Walking() { return s.m_Walking; }
    cSprite& Clover(int i) { return *s.m_Clovers[i]; }
    cSprite& Logo() { return *s.m_LogoSprite; }
    cSprite& WalkRight() { return *s.m_WalkRightSprite; }
    cSprite& WalkLeft() { return *s.m_WalkLeftSprite; }
    LONG CloverStep() const { return s.m_lCloverStep; }
    int CloverCount() const { return s.m_CloverCount; }
    // The sprites the last frame took through its passes.
    size_t FrameSpriteCount() const { return s.m_FrameSprites.size(); }
    // The pop-up of an event mode from 1 (bottom) to 4 (right); nullptr for any other mode.
    cSprite* PopUp(int mode) {
        return mode >= 1 && mode <= 4 ? s.m_PopUps[static_cast<size_t>(mode - 1)].sprite.get() : nullptr;
    }
    std::vector<cSprite*> AllSprites() {
        std::vector<cSprite*> all;
        for (int i = 1; i <= s.m_CloverCount; ++i)
            all.push_back(s.m_Clovers[i].get());
        for (int mode = 1; mode <= 4; ++mode)
            all.push_back(PopUp(mode));
        all.push_back(&Logo());
        all.push_back(&WalkRight());
        all.push_back(&WalkLeft());
        return all;
    }
    void AnimatePopUp(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising) {
        s.AnimatePopUp(sprite, cell, count, rising);
    }

    // The sprites of a frame in painter's order, each with its sheet from the set given.
    std::vector<std::pair<cSprite*, std::shared_ptr<cSpriteBitmaps>>>
    PainterOrder(const SpriteSheetSet& sheets) {
        std::vector<std::pair<cSprite*, std::shared_ptr<cSpriteBitmaps>>> order;
        for (int i = 1; i <= 16; ++i)
            if (s.m_Clovers[i]->Active())
                order.emplace_back(s.m_Clovers[i].get(), sheets.Sheet(SpriteSheetSet::Clover));
        order.emplace_back(s.m_LogoSprite.get(), sheets.Sheet(SpriteSheetSet::Logo));
        order.emplace_back(s.m_WalkRightSprite.get(), sheets.Sheet(SpriteSheetSet::WalkRight));
        order.emplace_back(s.m_WalkLeftSprite.get(), sheets.Sheet(SpriteSheetSet::WalkLeft));
        const SpriteSheetSet::Figure popUps[] = {SpriteSheetSet::PopBottom, SpriteSheetSet::PopLeft,
                                                 SpriteSheetSet::PopTop, SpriteSheetSet::PopRight};
        for (int edge = 0; edge < 4; ++edge)
            order.emplace_back(s.m_PopUps[edge].sprite.get(), sheets.Sheet(popUps[edge]));
        return order;
    }
};

class Form1Probe {
public:
    explicit Form1Probe(Form1& form) : f(form) {}
    Form1& f;

    size_t SceneCount() const { return f.m_Scenes.size(); }
    MonitorSceneProbe Scene(size_t i) { return MonitorSceneProbe(*f.m_Scenes.at(i)); }
    bool SheetsLoaded() const { return !f.m_SheetSets.empty(); }
    // Whether the first monitor's scene runs: its stage made and sized.
    bool Running() { return !f.m_Scenes.empty() && Scene(0).Sized(); }
    long Frames() const { return f.m_FrameTrace.Frames(); }
    bool DisplaysOn() const { return f.m_DisplaysOn; }
    // The first monitor's sprites in painter's order, with the sheets drawn for 100%.
    std::vector<std::pair<cSprite*, std::shared_ptr<cSpriteBitmaps>>> PainterOrder() {
        return Scene(0).PainterOrder(*f.m_SheetSets.at(SpriteSheetSet::kBaseScale));
    }

    // The scene of the first monitor, the only one on a single screen.
    HDC StageDC() { return f.m_Scenes.empty() ? nullptr : Scene(0).StageDC(); }
    int16_t& EventMode() { return Scene(0).EventMode(); }
    bool& Walking() { return Scene(0).Walking(); }
    cSprite& Clover(int i) { return Scene(0).Clover(i); }
    cSprite& Logo() { return Scene(0).Logo(); }
    cSprite& WalkRight() { return Scene(0).WalkRight(); }
    cSprite& WalkLeft() { return Scene(0).WalkLeft(); }
    cSprite* PopUp(int mode) { return Scene(0).PopUp(mode); }
    std::vector<cSprite*> AllSprites() { return Scene(0).AllSprites(); }
};
