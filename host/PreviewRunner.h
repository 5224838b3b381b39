// The moving preview of the display settings: the saver in miniature, with the saved settings, in a window
// of another program, at the saver's 20 frames a second. That program may destroy its window at any
// moment; the preview looks for it before every frame, so it ends within a frame of the window's end.
#pragma once

#include "platform/Drawing.h"
#include "scene/PreviewScene.h"
#include "scene/SaverSettings.h"

class PreviewRunner {
public:
    // hWnd: the preview window; the scene takes the size of its client area, and runs with the settings.
    PreviewRunner(HWND hWnd, const SaverSettings& settings);
    PreviewRunner(const PreviewRunner&) = delete;
    PreviewRunner& operator=(const PreviewRunner&) = delete;

    // Builds the scene. False when it cannot start (sprite sheets missing); nothing has been drawn then.
    bool Start();
    // Draws frames until the window is gone (or a frame fails), then returns.
    void Run();
    int Frames() const { return m_Frames; }

private:
    static int ClientWidth(HWND hWnd);
    static int ClientHeight(HWND hWnd);

    HWND m_hWnd;
    const SaverSettings m_Settings;
    PreviewScene m_Scene;
    int m_Frames = 0;
};
