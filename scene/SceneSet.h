// The scenes of one surface, as ScenePlan places them for the user's choice of monitors, and the monitors
// that stay black. The saver window shows the virtual screen as it is; a preview shrinks it onto its
// canvas. Both build their scenes here alike: each scene at its place, its logo in its corner, its sprites
// on the sheets drawn for its monitor, its background a view into the one picture of the desktop. Then every
// frame, paint and event runs over all of them in the plan's order.
#pragma once

#include "engine/cTile.h"
#include "platform/Drawing.h"
#include "scene/BlankMonitors.h"
#include "scene/MonitorScene.h"
#include "scene/SaverSettings.h"
#include "scene/ScenePlan.h"
#include "scene/SpriteSheetSet.h"

#include <functional>
#include <memory>
#include <vector>

// Where the places of a plan lie on the surface: the virtual screen scaled by scale, its top-left corner
// at (left, top) of the surface. Scaled lengths are rounded to the nearest pixel.
struct SceneMapping {
    RECT screen = {}; // the virtual screen
    double scale = 1;
    LONG left = 0;
    LONG top = 0;

    RECT Place(const RECT& rect) const; // a rectangle of the virtual screen on the surface
    LONG Length(LONG length) const;
};

class SceneSet {
public:
    // The sheets for a scene shown on a monitor of the given DPI.
    using SheetsFor = std::function<const SpriteSheetSet&(UINT dpi)>;

    SceneSet() = default;
    SceneSet(const SceneSet&) = delete;
    SceneSet& operator=(const SceneSet&) = delete;

    // The plan's scenes with the settings, placed by the mapping, and its blank monitors, in place of any
    // built before. hDC: the surface's. background: a picture of the desktop whose top-left corner lies at
    // (backgroundX, backgroundY) of the surface; it must outlive the scenes. Throws what the scenes' set-up
    // throws.
    void Build(const ScenePlan& plan, const SceneMapping& mapping, const SaverSettings& settings,
               const SheetsFor& sheetsFor, HDC hDC, const cTile& background, LONG backgroundX = 0,
               LONG backgroundY = 0);
    // No scenes, no blank monitors.
    void Clear();

    void StartValues();
    // Everything whole: the blank monitors black, every scene as its last frame left it.
    void Paint(HDC hDC) const;
    void RunFrame(HDC hDC);
    void StartRandomEvent();

    // In the order of the plan's scenes.
    size_t Count() const { return m_Scenes.size(); }
    const MonitorScene& Scene(size_t i) const { return *m_Scenes.at(i); }

private:
    std::vector<std::unique_ptr<MonitorScene>> m_Scenes;
    BlankMonitors m_BlankMonitors;
};
