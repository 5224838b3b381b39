#include "X11MemoryWindow.h"

#include <new>

namespace x11 {

namespace {

// What fills the window until the saver draws: black, the usual window-frame colour.
const COLORREF kWindowFrameColor = RGB(0, 0, 0);
// More dirty rectangles than this in one frame are put as their bounding box.
const size_t kMostRectanglesPerFrame = 256;

} // namespace

X11MemoryWindow::X11MemoryWindow(Display* display, Window window, bool own,
                                 const XWindowAttributes& attributes, plat::WindowEvents* events)
    : X11Window(display, window, own, attributes, events), m_visual(attributes.visual),
      m_depth(attributes.depth), m_surface(0, 0, false) {
    MakeSurface();
}

// The presenter goes before the window does.
X11MemoryWindow::~X11MemoryWindow() {
    m_presenter.reset();
}

void X11MemoryWindow::MakeSurface() {
    // The surface may lie over the old image: it goes first, then the image.
    m_surface = soft::SoftSurface(0, 0, false);
    m_presenter.reset();
    m_presenter.reset(new X11Presenter(XDisplay(), Id(), m_visual, m_depth, Width(), Height()));
    // Without an image of the window's size (no memory for one) the window would stay black: the saver
    // fails instead, with its message.
    if (!m_presenter->Ok())
        throw std::bad_alloc();
    m_surface = m_presenter->MakeSurface(Width(), Height());
    m_surface.Fill(kWindowFrameColor);
}

soft::SoftSurface& X11MemoryWindow::Surface() {
    m_presenter->BeforeDrawing();
    return m_surface;
}

soft::SoftServer::Id X11MemoryWindow::ServerId(int& width, int& height) const {
    width = Width();
    height = Height();
    return 0;
}

void X11MemoryWindow::Present() {
    if (!IsShown() || m_dirty.empty())
        return;
    if (m_dirty.size() > kMostRectanglesPerFrame) {
        PixelRect box = m_dirty.front();
        for (const PixelRect& r : m_dirty)
            box = box.Union(r);
        m_dirty.assign(1, box);
    }
    m_presenter->Present(m_surface, m_dirty);
    m_dirty.clear();
}

void X11MemoryWindow::OnShow() {
    m_dirty.push_back(PixelRect{0, 0, Width(), Height()});
}

void X11MemoryWindow::OnResize() {
    MakeSurface();
    m_dirty.assign(1, PixelRect{0, 0, Width(), Height()});
}

void X11MemoryWindow::OnExpose(const XExposeEvent& expose) {
    m_dirty.push_back(PixelRect{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
}

} // namespace x11
