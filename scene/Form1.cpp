#include "scene/Form1.h"

#include "engine/QuillowError.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "scene/AppTitle.h"
#include "scene/AssetFolder.h"
#include "scene/RoundEven.h"
#include "scene/ScenePlan.h"
#include "scene/WaitUntilTick.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const UINT_PTR kTimerPop = 1;
const int32_t kFrameMilliseconds = 50;
// While the displays are off the loop only waits for events; it looks again at least this often.
const DWORD kDisplaysOffWait = 1000;
const wchar_t kBackgroundFile[] = L"background.bmp";

} // namespace

Form1::Form1(SaverHost& host, const SaverSettings& settings) : m_Host(host), m_Settings(settings) {}

Form1::~Form1() {
    Unload();
}

void Form1::Load() {
    m_Layout = ScreenLayout::Current();
    m_hWnd = plat::CreateSaverWindow(this, kAppTitle);
    if (m_hWnd) {
        m_WindowDC = std::make_unique<BorrowedDC>(m_hWnd);
        // Without a figure the timer has nothing to bring.
        if (m_Settings.FigureSeconds > 0)
            plat::SetTimer(m_hWnd, kTimerPop, static_cast<UINT>(m_Settings.FigureSeconds) * 1000);
    }
    Form_Load();
}

void Form1::Show() {
    if (m_hWnd)
        plat::ShowWindow(m_hWnd);
}

void Form1::Unload() {
    if (m_hWnd) {
        plat::KillTimer(m_hWnd, kTimerPop);
        m_WindowDC.reset();
        plat::DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
    m_bAnimating = false;
    m_Scenes.Clear();
    m_SheetSets.clear();
    m_Background.reset();
    m_PictureBackground.reset();
}

double Form1::ScaleWidth() const {
    return static_cast<double>(m_Layout.Width()) * plat::TwipsPerPixelX();
}

double Form1::ScaleHeight() const {
    return static_cast<double>(m_Layout.Height()) * plat::TwipsPerPixelY();
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void Form1::Form_Load() {
    const std::wstring backgroundPath = AssetFolder() + kBackgroundFile;
    // The host deletes the snapshot on every way out, those that end the process at once included.
    m_Host.RememberSnapshotFile(backgroundPath);
    try {
        if (!m_hWnd)
            throw QuillowError("the saver window could not be created");
        SnapshotDesktop(backgroundPath);
        if (!SameFileName(plat::FindFirstFileName(backgroundPath), kBackgroundFile))
            m_Host.ShowFatalError(MissingFilesMessage());

        m_Background = std::make_unique<cTile>();
        m_Background->Initialise(this);
        m_Background->Filename(backgroundPath);
        BuildScenes();
        // A picture of whatever the user had on screen: it must not outlive its one use.
        m_Host.DeleteSnapshotFile();

        m_Host.EnterSaverSession(m_hWnd);
        plat::ShowWindow(m_hWnd);
        plat::UpdateWindow(m_hWnd);
        RunAnimation();
    } catch (const std::exception&) {
        // Gone before the message, also when the password check then lets the saver go on.
        m_Host.DeleteSnapshotFile();
        m_Host.ShowFatalError(MissingFilesMessage());
    }
}

// Copies the whole virtual screen (every monitor, in physical pixels) into a surface of its size (the
// hidden picture box) and saves it as the background file. A snapshot that cannot be saved (asset folder
// missing or read-only) is a failure.
void Form1::SnapshotDesktop(const std::wstring& backgroundPath) {
    const RECT& screen = m_Layout.VirtualScreen();
    m_SnapshotArea = screen;
    const LONG width = m_Layout.Width();
    const LONG height = m_Layout.Height();
    m_PictureBackground = std::make_unique<cBitmap>();
    // A bitmap refused (too large for the system, or no memory) would be saved as a black snapshot.
    if (!m_PictureBackground->CreateAtSize(width, height))
        throw QuillowError("no bitmap of the desktop's size could be made");
    {
        BorrowedDC desktop(plat::GetDesktopWindow());
        plat::BitBlt(m_PictureBackground->hDC(), 0, 0, width, height, desktop.Handle(), screen.left,
                     screen.top, SRCCOPY);
    }
    const bool saved = plat::SaveBitmapFile(m_PictureBackground->hDC(), width, height, backgroundPath);
    m_PictureBackground.reset(); // the snapshot lives on in the file only
    if (!saved)
        throw QuillowError("the desktop snapshot could not be saved");
}

// The scenes of the layout for the user's choice of monitors, each with its sprites on the sheets drawn
// nearest its scale and its background a view into the snapshot, and the monitors that stay black. Made anew
// whenever the layout changes; the sheets are loaded anew too, so that those of scales no monitor has any
// more do not stay.
void Form1::BuildScenes() {
    m_Scenes.Clear();
    m_SheetSets.clear();
    const RECT& screen = m_Layout.VirtualScreen();
    // The window covers the virtual screen: every place lies in it as it lies there. Each scene's
    // background is its part of the snapshot wherever the snapshot covers its place, black elsewhere.
    m_Scenes.Build(
        PlanScenes(m_Layout, m_Settings.Monitors), SceneMapping{screen}, m_Settings,
        [this](UINT dpi) -> const SpriteSheetSet& { return SheetSet(SpriteSheetSet::NearestScale(dpi)); },
        hDC(), *m_Background, m_SnapshotArea.left - screen.left, m_SnapshotArea.top - screen.top);
}

const SpriteSheetSet& Form1::SheetSet(int scale) {
    std::unique_ptr<SpriteSheetSet>& set = m_SheetSets[scale];
    if (!set)
        set = std::make_unique<SpriteSheetSet>(
            scale, [this]() -> const SpriteSheetSet& { return SheetSet(SpriteSheetSet::kBaseScale); });
    return *set;
}

const SpriteSheetSet* Form1::LoadedSheetSet(int scale) const {
    auto found = m_SheetSets.find(scale);
    return found == m_SheetSets.end() ? nullptr : found->second.get();
}

// ---- Frame loop -------------------------------------------------------------------------------------------

void Form1::RunAnimation() {
    try {
        HDC hWindowDC = hDC();
        m_Scenes.StartValues();
        m_bAnimating = true;
        m_Scenes.Paint(hWindowDC);
        for (;;) {
            if (!m_DisplaysOn) {
                WaitWhileDisplaysOff();
                // Whatever the window lost meanwhile, it shows the scene whole again before going on.
                m_Scenes.Paint(hWindowDC);
            }
            if (m_bLayoutNotice)
                FollowLayoutChange();
            const int32_t start = static_cast<int32_t>(plat::GetTickCount());
            m_FrameTrace.FrameStarted();
            // One frame on every monitor, in the order of the monitors.
            m_Scenes.RunFrame(hWindowDC);
            plat::DoEvents();
            const int32_t target = TickAfter(start, kFrameMilliseconds);
            WaitUntilTick(target);
        }
    } catch (const std::exception&) {
        m_Host.ShowFatalError(MissingFilesMessage());
    }
}

// Nothing can be seen while every display is off, so no frame is drawn; events are still handled, and
// input still ends the saver.
void Form1::WaitWhileDisplaysOff() {
    while (!m_DisplaysOn) {
        plat::WaitForEvents(kDisplaysOffWait);
        plat::DoEvents();
    }
}

// ---- Events -----------------------------------------------------------------------------------------------

void Form1::TimerPop_Timer() {
    // The timer runs from load; until the scenes exist (a message box of the set-up may be open) it has
    // nothing to start.
    if (!m_bAnimating)
        return;
    plat::Randomize();
    m_Scenes.StartRandomEvent();
}

// ---- Input ------------------------------------------------------------------------------------------------

void Form1::Form_MouseDown() {
    m_Host.EndSaver();
}

void Form1::Form_KeyDown() {
    m_Host.EndSaver();
}

// A request from outside to close the saver window leaves the saver as input does: the password check
// where it applies, then everything undone.
void Form1::Form_Close() {
    m_Host.EndSaver();
}

void Form1::Form_EndSession() {
    m_Host.EndSession();
}

// The first event after showing never counts (no previous position yet), nor does one that starts from x
// or y 0; any movement of more than 3 twips (every whole pixel) does.
void Form1::Form_MouseMove(float x, float y) {
    const float dx = std::fabs(x - static_cast<float>(m_LastX));
    const float dy = std::fabs(y - static_cast<float>(m_LastY));
    if ((dx > 3 || dy > 3) && m_LastX > 0 && m_LastY > 0)
        m_Host.CountMouseMove();
    m_LastX = RoundEven(x);
    m_LastY = RoundEven(y);
}

void Form1::OnMouseMove(int x, int y) {
    Form_MouseMove(static_cast<float>(x) * plat::TwipsPerPixelX(),
                   static_cast<float>(y) * plat::TwipsPerPixelY());
}

void Form1::OnTimer(UINT_PTR id) {
    if (id == kTimerPop)
        TimerPop_Timer();
}

// The system asks for a repaint only when something covered the window (a message box, say): each scene
// composes itself again from the desktop picture and its sprites as they were last drawn. While the
// displays are off it waits for them to wake, which repaints anyway.
void Form1::OnPaint() {
    if (!hDC() || !m_DisplaysOn)
        return;
    m_Scenes.Paint(hDC());
}

// The monitors changed while nobody looks (a resolution, a remote session, a monitor that sleeps and drops
// out): no reason to end. The frame loop follows the change before its next frame, never inside one, nor
// while the exit routine's password check is open.
void Form1::OnDisplayChange() {
    m_bLayoutNotice = true;
}

// The window covers the new virtual screen, the scenes are built anew for it, and no taskbar a
// new monitor brought shows. A notice that changed nothing changes nothing.
void Form1::FollowLayoutChange() {
    m_bLayoutNotice = false;
    const ScreenLayout now = ScreenLayout::Current();
    if (now == m_Layout)
        return;
    m_Layout = now;
    const RECT& screen = m_Layout.VirtualScreen();
    plat::SetWindowPos(m_hWnd, nullptr, screen.left, screen.top, m_Layout.Width(), m_Layout.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    m_Host.HideEveryTaskbar();
    // The system may have handed the front to whoever changed the display: input must reach the saver.
    plat::TakeForeground(m_hWnd);
    BuildScenes();
    m_Scenes.StartValues();
    m_Scenes.Paint(hDC());
}

void Form1::OnDisplayPower(bool on) {
    m_DisplaysOn = on;
}
