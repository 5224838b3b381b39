// The saver window: it covers every monitor with the desktop as it was, animates the sprites over it and
// hands every input to the exit routine. It spans the virtual screen; as the user chose, each monitor shows
// a scene of its own (MonitorScene), as the saver shows it on a single screen, or the main monitor alone
// does and the others stay black, or one scene spans them all. The window keeps what the scenes share: the
// desktop snapshot, the sprite sheets of each scale, the timer and the frame loop; it runs with the user's
// settings the host made it with. It owns all of these while it is loaded; all scene state lives here, so
// two scenes in one process do not disturb each other.
#pragma once

#include "engine/RenderTarget.h"
#include "engine/cBitmap.h"
#include "engine/cTile.h"
#include "platform/BorrowedDC.h"
#include "platform/Windowing.h"
#include "scene/FrameTrace.h"
#include "scene/MonitorScene.h"
#include "scene/SaverHost.h"
#include "scene/SaverSettings.h"
#include "scene/SceneSet.h"
#include "scene/ScreenLayout.h"
#include "scene/SpriteSheetSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Form1 final : public plat::WindowEvents, public RenderTarget {
public:
    Form1(SaverHost& host, const SaverSettings& settings);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Creates the window and runs its load handler: the set-up, then the frame loop, which returns only
    // when it ends through its error path and the exit routine did not end the program.
    void Load();
    // Shows the window again (not modal).
    void Show();
    // Destroys the window and releases every object of the scene.
    void Unload();
    HWND hWnd() const { return m_hWnd; }

    // Input events: any button or key ends the saver; mouse movement goes through the filter.
    void Form_MouseDown();
    void Form_KeyDown();
    // A close request from another program (WM_CLOSE): the saver ends as on input.
    void Form_Close();
    // The end of the user's session: the saver ends without asking for the password.
    void Form_EndSession();
    void Form_MouseMove(float x, float y); // twips
    void TimerPop_Timer();

    // RenderTarget: the window's inner size in twips and its device context.
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    HDC hDC() const override { return m_WindowDC ? m_WindowDC->Handle() : nullptr; }

    // ---- The saver as it stands, for whoever watches it run ----

    // The scenes, in the order of ScenePlan's scenes; none before the set-up and after the unload.
    size_t SceneCount() const { return m_Scenes.Count(); }
    const MonitorScene& Scene(size_t i) const { return m_Scenes.Scene(i); }
    // The sprite sheets of a scale where they are loaded, else nullptr.
    const SpriteSheetSet* LoadedSheetSet(int scale) const;
    long Frames() const { return m_FrameTrace.Frames(); }
    const SaverSettings& Settings() const { return m_Settings; }
    bool DisplaysOn() const { return m_DisplaysOn; }

private:
    void OnMouseDown() override { Form_MouseDown(); }
    void OnKeyDown() override { Form_KeyDown(); }
    void OnClose() override { Form_Close(); }
    void OnEndSession() override { Form_EndSession(); }
    void OnMouseMove(int x, int y) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    void OnDisplayChange() override;
    void OnDisplayPower(bool on) override;

    void Form_Load();
    void RunAnimation();
    void SnapshotDesktop(const std::wstring& backgroundPath);
    void BuildScenes();
    const SpriteSheetSet& SheetSet(int scale);
    void WaitWhileDisplaysOff();
    void FollowLayoutChange();

    SaverHost& m_Host;
    HWND m_hWnd = nullptr;
    std::unique_ptr<BorrowedDC> m_WindowDC; // the window's own DC, taken at creation, given back at unload

    const SaverSettings m_Settings;
    // The monitors the scenes are built for; the window covers their virtual screen.
    ScreenLayout m_Layout;
    // The virtual screen the desktop snapshot was taken of: a later layout takes its parts from there.
    RECT m_SnapshotArea = {};
    // The system said the monitors changed; the frame loop looks at them before its next frame.
    bool m_bLayoutNotice = false;

    // The desktop snapshot: a surface as large as the virtual screen that stands in for a hidden picture
    // box; it lives only until the snapshot is saved.
    std::unique_ptr<cBitmap> m_PictureBackground;
    // The snapshot as loaded back, the one desktop picture: kept while the saver runs, and every scene's
    // background is a view into it, those of a new layout too.
    std::unique_ptr<cTile> m_Background;
    std::map<int, std::unique_ptr<SpriteSheetSet>> m_SheetSets; // by scale, loaded when first needed
    SceneSet m_Scenes;
    bool m_bAnimating = false; // the frame loop has given its start values

    FrameTrace m_FrameTrace;
    // False while every display is off: then nothing can be seen, and no frame is drawn.
    bool m_DisplaysOn = true;

    // The previous mouse position, whole twips; wide enough for any screen.
    int32_t m_LastX = 0;
    int32_t m_LastY = 0;
};
