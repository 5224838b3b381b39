// A window drawn in memory: a software surface of the window's size (where it can be, the very image the
// presenter puts), whose changed rectangles are put onto the X window when the program next handles its
// events, and which answers exposures itself. Owns the presenter and the surface.
#pragma once

#include "X11Presenter.h"
#include "X11Window.h"

#include <memory>
#include <vector>

namespace x11 {

class X11MemoryWindow final : public X11Window {
public:
    X11MemoryWindow(Display* display, Window window, bool own, const XWindowAttributes& attributes,
                    plat::WindowEvents* events);
    ~X11MemoryWindow() override;

    // Once the server is done with what was put from it.
    soft::SoftSurface& Surface() override;
    bool UsesSharedMemory() const override { return m_presenter->UsesSharedMemory(); }
    bool DrawsOnServer() const override { return false; }
    soft::SoftServer::Id ServerId(int& width, int& height) const override;
    unsigned long PutCount() const override { return m_presenter->PutCount(); }

    void MarkDrawn(const PixelRect& rect) override { m_dirty.push_back(rect); }
    // Never drawn there: the server keeps none of its pixels.
    void MarkDrawnOnServer(const PixelRect&) override {}
    void Present() override;

private:
    void OnShow() override;
    // The surface and the presenter's image of the old size are freed, a black surface of the new size
    // takes their place, and the whole window is put again.
    void OnResize() override;
    void OnExpose(const XExposeEvent& expose) override;
    void MakeSurface();

    Visual* m_visual;
    int m_depth;
    std::unique_ptr<X11Presenter> m_presenter; // before the surface, which may lie over its image
    soft::SoftSurface m_surface;
    std::vector<PixelRect> m_dirty;
};

} // namespace x11
