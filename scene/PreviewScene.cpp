#include "scene/PreviewScene.h"

#include "engine/Picture.h"
#include "engine/mGDI.h"
#include "platform/BorrowedDC.h"
#include "scene/SaverSettings.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

constexpr int kFramesPerSecond = 1000 / PreviewScene::kFrameMilliseconds;

LONG Scaled(LONG value, double scale) {
    return static_cast<LONG>(value * scale + 0.5);
}

} // namespace

PreviewScene::PreviewScene(int width, int height)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Layout(ScreenLayout::Current()),
      m_CanvasWidth(m_Width * kOversample), m_CanvasHeight(m_Height * kOversample) {
    if (m_Layout.Width() > 0 && m_Layout.Height() > 0) {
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
    return RECT{m_OffsetX + Scaled(rect.left - screen.left, m_Scale),
                m_OffsetY + Scaled(rect.top - screen.top, m_Scale),
                m_OffsetX + Scaled(rect.right - screen.left, m_Scale),
                m_OffsetY + Scaled(rect.bottom - screen.top, m_Scale)};
}

// Where the scenes run on the canvas, as the Monitors setting places them.
std::vector<RECT> PreviewScene::SceneRects() const {
    std::vector<RECT> rects;
    const std::vector<plat::MonitorInfo>& monitors = m_Layout.Monitors();
    switch (ActiveSettings().Monitors) {
    case MonitorChoice::Span:
        rects.push_back(OnCanvas(m_Layout.VirtualScreen()));
        break;
    case MonitorChoice::Main:
        if (!monitors.empty())
            rects.push_back(OnCanvas(monitors.front().rect));
        break;
    case MonitorChoice::Each:
        for (const plat::MonitorInfo& monitor : monitors)
            rects.push_back(OnCanvas(monitor.rect));
        break;
    }
    return rects;
}

bool PreviewScene::Start() {
    Stop();
    const int figureSeconds = ActiveSettings().FigureSeconds;
    m_FigureFrames = figureSeconds > 0 ? figureSeconds * kFramesPerSecond : 0;
    try {
        if (!m_Canvas.CreateAtSize(m_CanvasWidth, m_CanvasHeight))
            throw std::runtime_error("no canvas");
        m_Desktop.TileDC(m_Canvas.hDC(), m_CanvasWidth, m_CanvasHeight);
        BlackenOtherMonitors();
        m_Sheets = std::make_unique<SpriteSheetSet>(SpriteSheetSet::kBaseScale,
                                                    [this]() -> const SpriteSheetSet& { return *m_Sheets; });
        for (const RECT& rect : SceneRects()) {
            m_Scenes.push_back(std::make_unique<MonitorScene>(rect));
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
        Stop();
        return false;
    }
    return Running();
}

// The monitors without a scene show black, as the saver leaves them.
void PreviewScene::BlackenOtherMonitors() {
    if (ActiveSettings().Monitors != MonitorChoice::Main)
        return;
    const std::vector<plat::MonitorInfo>& monitors = m_Layout.Monitors();
    for (size_t i = 1; i < monitors.size(); ++i) {
        const RECT rect = OnCanvas(monitors[i].rect);
        cBitmap black;
        if (black.CreateAtSize(rect.right - rect.left, rect.bottom - rect.top)) {
            plat::BitBlt(black.hDC(), 0, 0, black.Width(), black.Height(), nullptr, 0, 0, WHITENESS);
            // White with itself inverted: black on every system, whatever a new bitmap holds.
            plat::BitBlt(black.hDC(), 0, 0, black.Width(), black.Height(), black.hDC(), 0, 0, SRCINVERT);
            black.RenderBitmap(m_Canvas.hDC(), rect.left, rect.top);
        }
    }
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
