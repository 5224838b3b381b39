/*
 * Draws the desktop and its scenes on an oversized memory canvas and shrinks that canvas into the
 * preview. The constructor fixes the sizes and mapping and takes the desktop picture once; Start
 * can then rebuild sheets and scenes over that same picture as often as settings change. Step
 * advances the scenes on the canvas and Paint copies the result out. Whether the preview runs is
 * read from the scene count alone, so every failure path empties the scene set.
 */
#include "scene/PreviewScene.h"

#include "engine/Picture.h"
#include "engine/mGDI.h"
#include "platform/BorrowedDC.h"
#include "platform/ProcessFilesTime.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// 1000 / 50 gives 20 frames a second, which turns seconds into a count of steps; no clock is read.
constexpr int kFramesPerSecond = 1000 / PreviewScene::kFrameMilliseconds;

} // namespace

// A size below 1 becomes 1, so the canvas is at least kOversample pixels each way.
PreviewScene::PreviewScene(int width, int height)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Layout(ScreenLayout::Current()),
      m_CanvasWidth(m_Width * kOversample), m_CanvasHeight(m_Height * kOversample) {
    m_OnCanvas.screen = m_Layout.VirtualScreen();
    if (m_Layout.Width() > 0 && m_Layout.Height() > 0) {
        // The smaller ratio makes the whole desktop fit. A 160 x 120 preview has a 640 x 480
        // canvas; a 1920 x 1080 desktop gets scale 1/3, is 360 high, and starts at top 60.
        m_OnCanvas.scale = std::min(static_cast<double>(m_CanvasWidth) / m_Layout.Width(),
                                    static_cast<double>(m_CanvasHeight) / m_Layout.Height());
    }
    m_OnCanvas.left = (m_CanvasWidth - m_OnCanvas.Length(m_Layout.Width())) / 2;
    m_OnCanvas.top = (m_CanvasHeight - m_OnCanvas.Length(m_Layout.Height())) / 2;
    TakeDesktopPicture();
}

PreviewScene::~PreviewScene() = default;

// The virtual screen, shrunk with halftone onto a black surface of the canvas's size.
void PreviewScene::TakeDesktopPicture() {
    HDC hDC = nullptr;
    HBITMAP hBmp = nullptr;
    HBITMAP hBmpOld = nullptr;
    if (!mGDI::CreateBitmapDC(false, hDC, hBmp, hBmpOld, m_CanvasWidth, m_CanvasHeight)) {
        mGDI::DeleteBitmapDC(hDC, hBmp, hBmpOld);
        return;
    }
    const RECT shown = m_OnCanvas.Place(m_Layout.VirtualScreen());
    {
        BorrowedDC desktop(plat::GetDesktopWindow());
        plat::SetStretchBltMode(hDC, HALFTONE);
        plat::StretchBlt(hDC, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                         desktop.Handle(), m_Layout.VirtualScreen().left, m_Layout.VirtualScreen().top,
                         m_Layout.Width(), m_Layout.Height(), SRCCOPY);
    }
    // The bitmap leaves its DC to become the tile's picture.
    plat::SelectObject(hDC, hBmpOld);
    plat::DeleteDC(hDC);
    const Picture picture(hBmp);
    m_Desktop.Picture(picture);
}

bool PreviewScene::Start(const SaverSettings& settings) {
    Stop();
    // 5 seconds become 100 frames; 0 turns the figure off and keeps Step from dividing by zero.
    m_FigureFrames = settings.FigureSeconds > 0 ? settings.FigureSeconds * kFramesPerSecond : 0;
    try {
        if (!m_Canvas.CreateAtSize(m_CanvasWidth, m_CanvasHeight))
            throw std::runtime_error("no canvas");
        m_Desktop.TileDC(m_Canvas.hDC(), m_CanvasWidth, m_CanvasHeight);
        m_Sheets = std::make_unique<SpriteSheetSet>(SpriteSheetSet::kBaseScale,
                                                    [this]() -> const SpriteSheetSet& { return *m_Sheets; });
        // The scenes where the saver puts them, and the monitors it leaves black, shrunk onto the canvas,
        // every scene with the sheets drawn for 100%: they are drawn small anyway.
        m_Scenes.Build(
            PlanScenes(m_Layout, settings.Monitors), m_OnCanvas, settings,
            [this](UINT) -> const SpriteSheetSet& { return *m_Sheets; }, m_Canvas.hDC(), m_Desktop);
        m_Scenes.StartValues();
        m_Scenes.Paint(m_Canvas.hDC());
        // The first frame draws every sprite: a sheet that cannot be drawn fails here, not later.
        m_Scenes.RunFrame(m_Canvas.hDC());
    } catch (const std::exception&) {
        // Scenes built before the failure would otherwise still count as running.
        Stop();
        return false;
    }
    // A layout without monitors yields no scenes and throws nothing, so this can still be false.
    return Running();
}

void PreviewScene::Stop() {
    // The scenes go before the sheets they were built from.
    m_Scenes.Clear();
    m_Sheets.reset();
    m_Frames = 0;
}

bool PreviewScene::Step(HDC hDC, int x, int y) {
    if (!Running())
        return false;
    try {
        ++m_Frames;
        // With 100 frames the event is due at frames 100, 200 and so on; a scene whose event is
        // still running skips it.
        if (m_FigureFrames > 0 && m_Frames % m_FigureFrames == 0) {
            plat::Randomize();
            m_Scenes.StartRandomEvent();
        }
        m_Scenes.RunFrame(m_Canvas.hDC());
    } catch (const std::exception&) {
        Stop();
        return false;
    }
    Paint(hDC, x, y);
    return true;
}

void PreviewScene::Paint(HDC hDC, int x, int y) const {
    if (!Running() || !hDC)
        return;
    plat::SetStretchBltMode(hDC, HALFTONE);
    plat::StretchBlt(hDC, x, y, m_Width, m_Height, m_Canvas.hDC(), 0, 0, m_CanvasWidth, m_CanvasHeight,
                     SRCCOPY);
}
