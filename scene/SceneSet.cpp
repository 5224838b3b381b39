/*
 * Turns a scene plan into live scenes and black areas on one drawing surface, then passes each
 * call on to the scenes in plan order. Build must come first, then StartValues, then the frames.
 */
#include "scene/SceneSet.h"

#include <cmath>
#include <utility>

// Each edge is rounded from the same origin, so monitors that touch still touch: at scale 1/3 a
// shared edge at 1366 lands on 455 for both.
RECT SceneMapping::Place(const RECT& rect) const {
    return RECT{left + Length(rect.left - screen.left), top + Length(rect.top - screen.top),
                left + Length(rect.right - screen.left), top + Length(rect.bottom - screen.top)};
}

LONG SceneMapping::Length(LONG length) const {
    return static_cast<LONG>(std::floor(length * scale + 0.5));
}

void SceneSet::Build(const ScenePlan& plan, const SceneMapping& mapping, const SaverSettings& settings,
                     const SheetsFor& sheetsFor, HDC hDC, const cTile& background, LONG backgroundX,
                     LONG backgroundY) {
    Clear();
    for (const ScenePlace& place : plan.scenes) {
        const SpriteSheetSet& sheets = sheetsFor(place.dpi);
        auto scene = std::make_unique<MonitorScene>(mapping.Place(place.rect), settings);
        // The logo corner is relative to its scene, so it is scaled but not shifted.
        scene->LogoCorner(mapping.Length(place.logoRight), mapping.Length(place.logoBottom));
        scene->CreateSprites(sheets, hDC);
        // The background must outlive the scenes, which only look into it.
        scene->CreateBackground(background, backgroundX, backgroundY);
        m_Scenes.push_back(std::move(scene));
    }
    std::vector<RECT> blank;
    for (const RECT& monitor : plan.blank)
        blank.push_back(mapping.Place(monitor));
    m_BlankMonitors.Create(blank);
}

void SceneSet::Clear() {
    m_Scenes.clear();
    m_BlankMonitors.Create({});
}

void SceneSet::StartValues() {
    for (const auto& scene : m_Scenes)
        scene->StartValues();
}

void SceneSet::Paint(HDC hDC) const {
    m_BlankMonitors.Paint(hDC);
    for (const auto& scene : m_Scenes)
        scene->Paint(hDC);
}

void SceneSet::RunFrame(HDC hDC) {
    for (const auto& scene : m_Scenes)
        scene->RunFrame(hDC);
}

void SceneSet::StartRandomEvent() {
    for (const auto& scene : m_Scenes)
        scene->StartRandomEvent();
}
