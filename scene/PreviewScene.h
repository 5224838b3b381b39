// The saver in miniature, for a preview: the one in the settings dialog and the one in the display
// settings. The scenes run at several times the preview's size over a picture of the desktop, as the saver
// runs them on a monitor, and each frame is shrunk into the preview with halftone, so that the preview reads
// as the saver and not as a few coloured pixels. The desktop picture stays in memory: nothing is written.
//
// The monitors are shown as they lie on the desktop, scaled to fit the preview: each with a scene of its
// own, the main one alone with the others black, or one scene over all of them, as the settings say.
#pragma once

#include "engine/cBitmap.h"
#include "engine/cTile.h"
#include "platform/Drawing.h"
#include "scene/MonitorScene.h"
#include "scene/SaverSettings.h"
#include "scene/SceneSet.h"
#include "scene/ScreenLayout.h"
#include "scene/SpriteSheetSet.h"

#include <memory>

class PreviewScene {
public:
    // The frame period of a running preview.
    static constexpr int kFrameMilliseconds = 50;
    // How many times larger than the preview the scenes are drawn.
    static constexpr int kOversample = 4;

    // width x height: the preview's size in pixels. Takes the picture of the desktop now.
    PreviewScene(int width, int height);
    ~PreviewScene();
    PreviewScene(const PreviewScene&) = delete;
    PreviewScene& operator=(const PreviewScene&) = delete;

    // Builds the scenes anew with the settings and draws their first frame. False when they cannot start
    // (sprite sheets missing or broken); then nothing runs and Step draws nothing.
    bool Start(const SaverSettings& settings);
    bool Running() const { return m_Scenes.Count() > 0; }
    // One frame of every scene, then the preview into hDC with its top-left corner at (x, y). The figure
    // comes every FigureSeconds of frames. A frame that fails stops the preview and gives false.
    bool Step(HDC hDC, int x, int y);
    // The last frame again, as it is (for a repaint).
    void Paint(HDC hDC, int x, int y) const;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The scenes while the preview runs, as ScenePlan placed them on the canvas.
    size_t SceneCount() const { return m_Scenes.Count(); }
    const MonitorScene& Scene(size_t i) const { return m_Scenes.Scene(i); }

private:
    void TakeDesktopPicture();
    void Stop();

    int m_Width;
    int m_Height;
    ScreenLayout m_Layout;
    // The canvas: the preview's size times kOversample. The desktop is scaled to fit and centred on it.
    LONG m_CanvasWidth;
    LONG m_CanvasHeight;
    SceneMapping m_OnCanvas;

    cTile
        m_Desktop; // the desktop at the canvas's size, black around it; the scenes' backgrounds look into it
    cBitmap m_Canvas; // what the scenes draw on, shrunk into the preview
    std::unique_ptr<SpriteSheetSet> m_Sheets;
    SceneSet m_Scenes;
    int m_Frames = 0;
    int m_FigureFrames = 0; // frames between two figures; 0: never
};
