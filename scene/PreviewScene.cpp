/*
 * Runs miniature scenes on an off-screen canvas four times the preview's width and height and
 * shrinks each frame into the caller's DC. The constructor reads the monitor layout and takes the
 * desktop picture once, so Start can be repeated with new settings over the same picture. Start
 * builds the sheets and scenes, Step advances them and Paint only copies the canvas. A non-empty
 * scene list is what counts as running, and a failure caught in Start or Step empties it.
 */
#include "scene/PreviewScene.h"

#include "engine/Picture.h"
#include "engine/mGDI.h"
#include "platform/BorrowedDC.h"
#include "platform/ProcessFilesTime.h"
#include "scene/SaverSettings.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// 1000 / 50 gives 20, so a figure period of 5 seconds is 100 frames.
constexpr int kFramesPerSecond = 1000 / PreviewScene::kFrameMilliseconds;

// The cast cuts toward zero, so adding 0.5 rounds to nearest only from 0 up; OnCanvas first
// subtracts the virtual screen's origin, which keeps monitors at negative coordinates in that
// range.
LONG Scaled(LONG value, double scale) {
    return static_cast<LONG>(value * scale + 0.5);
}

} // namespace

PreviewScene::PreviewScene(int width, int height)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Layout(ScreenLayout::Current()),
      m_CanvasWidth(m_Width * kOversample), m_CanvasHeight(m_Height * kOversample) {
    if (m_Layout.Width() > 0 && m_Layout.Height() > 0) {
        // The smaller ratio fits both sides: a 1920 x 1080 desktop on a 608 x 448 canvas takes
        // 0.3167, not 0.4148, and becomes 608 x 342 with 53 black rows above and below.
        m_Scale = std::min(static_cast<double>(m_CanvasWidth) / m_Layout.Width(),
                           static_cast<double>(m_CanvasHeight) / m_Layout.Height());
    }
    m_OffsetX = (m_CanvasWidth - Scaled(m_Layout.Width(), m_Scale)) / 2;
    m_OffsetY = (m_CanvasHeight - Scaled(m_Layout.Height(), m_Scale)) / 2;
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
    const RECT shown = OnCanvas(m_Layout.VirtualScreen());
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

// A rectangle of the virtual screen on the canvas.
RECT PreviewScene::OnCanvas(const RECT& rect) const {
    const RECT& screen = m_Layout.VirtualScreen();
    // Each edge is scaled by itself, not the width and height, so monitors that touch on the
    // desktop share the same edge here.
    return RECT{m_OffsetX + Scaled(rect.left - screen.left, m_Scale),
                m_OffsetY + Scaled(rect.top - screen.top, m_Scale),
                m_OffsetX + Scaled(rect.right - screen.left, m_Scale),
                m_OffsetY + Scaled(rect.bottom - screen.top, m_Scale)};
}

bool PreviewScene::Start() {
    Stop();
    const int figureSeconds = ActiveSettings().FigureSeconds;
    m_FigureFrames = figureSeconds > 0 ? figureSeconds * kFramesPerSecond : 0;
    try {
        if (!m_Canvas.CreateAtSize(m_CanvasWidth, m_CanvasHeight))
            throw std::runtime_error("no canvas");
        m_Desktop.TileDC(m_Canvas.hDC(), m_CanvasWidth, m_CanvasHeight);
        // A set of the base scale never calls its fallback, so the lambda does not reach m_Sheets
        // while the set is still being made.
        m_Sheets = std::make_unique<SpriteSheetSet>(SpriteSheetSet::kBaseScale,
                                                    [this]() -> const SpriteSheetSet& { return *m_Sheets; });
        // The scenes where the saver puts them, and the monitors it leaves black, shrunk onto the canvas.
        const SaverSettings& settings = ActiveSettings();
        const ScenePlan plan = PlanScenes(m_Layout, settings.Monitors);
        std::vector<RECT> blank;
        for (const RECT& monitor : plan.blank)
            blank.push_back(OnCanvas(monitor));
        m_BlankMonitors.Create(blank);
        m_BlankMonitors.Paint(m_Canvas.hDC());
        for (const ScenePlace& place : plan.scenes) {
            m_Scenes.push_back(std::make_unique<MonitorScene>(OnCanvas(place.rect), settings));
            // The logo corner is in scene coordinates, so it is scaled without the canvas offset.
            m_Scenes.back()->LogoCorner(Scaled(place.logoRight, m_Scale), Scaled(place.logoBottom, m_Scale));
            m_Scenes.back()->CreateSprites(*m_Sheets, m_Canvas.hDC());
            m_Scenes.back()->CreateStage(m_Desktop);
        }
        for (const auto& scene : m_Scenes) {
            scene->StartValues();
            scene->PaintStage(m_Canvas.hDC());
            // The first frame draws every sprite: a sheet that cannot be drawn fails here, not later.
            scene->RunFrame(m_Canvas.hDC());
        }
    } catch (const std::exception&) {
        // Scenes already in the list would make Running true after a failed start.
        Stop();
        return false;
    }
    return Running();
}

void PreviewScene::Stop() {
    m_Scenes.clear();
    m_Sheets.reset();
    m_Frames = 0;
}

bool PreviewScene::Step(HDC hDC, int x, int y) {
    if (!Running())
        return false;
    try {
        ++m_Frames;
        if (m_FigureFrames > 0 && m_Frames % m_FigureFrames == 0) {
            plat::Randomize();
            for (const auto& scene : m_Scenes)
                scene->StartRandomEvent();
        }
        // The scenes all draw into the one canvas, so Paint comes after the last of them.
        for (const auto& scene : m_Scenes)
            scene->RunFrame(m_Canvas.hDC());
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
