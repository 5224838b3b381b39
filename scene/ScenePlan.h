// Which scenes a layout of monitors shows for the user's choice of monitors, and where: a scene on every
// monitor, one on the main monitor with the others plain black, or one scene over the rectangle that holds
// them all. A pure decision on the layout, so that whatever builds or previews scenes places them alike.
#pragma once

#include "platform/Drawing.h"
#include "scene/SaverSettings.h"
#include "scene/ScreenLayout.h"

#include <vector>

struct ScenePlace {
    RECT rect; // in virtual-screen coordinates
    // The monitor DPI whose pictures the scene shows.
    UINT dpi;
    // The bottom-right corner the logo stands in, in the scene's own coordinates (its top-left is 0, 0).
    LONG logoRight;
    LONG logoBottom;
};

struct ScenePlan {
    std::vector<ScenePlace> scenes;
    std::vector<RECT> blank; // monitors that show plain black, in virtual-screen coordinates
};

// Each: every monitor its own scene, in the layout's order, with its own pictures and its logo in its own
// corner. Main: the primary monitor's scene; every other monitor blank. Span: one scene over the bounds of
// all monitors, with the primary monitor's pictures (the figures look on the main monitor as they were drawn
// to; on a monitor of another scale they are as much larger or smaller), its logo in the bounds'
// bottom-right corner, or where no monitor shows that corner, in the bottom-right corner of the monitor
// nearest to it. No monitors: no scenes.
ScenePlan PlanScenes(const ScreenLayout& layout, MonitorChoice choice);
