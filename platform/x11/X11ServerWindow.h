// A window drawn on the X server: the drawing goes straight onto the X window through the server's
// pictures, reads come back from it into memory, and what is drawn in memory goes back to it at once. The
// window keeps no copy of its pixels: an exposed part is painted again by its owner, who is asked to as
// the system asks with WM_PAINT.
#pragma once

#include "X11ServerPictures.h"
#include "X11Window.h"

#include <optional>

namespace x11 {

class X11ServerWindow final : public X11Window {
public:
    X11ServerWindow(Display* display, Window window, bool own, const XWindowAttributes& attributes,
                    plat::WindowEvents* events, X11ServerPictures& server);

    // Its pixels as read back from the server, until the server draws on it again.
    soft::SoftSurface& Surface() override;
    bool UsesSharedMemory() const override { return false; }
    bool DrawsOnServer() const override { return true; }
    soft::SoftServer::Id ServerId(int& width, int& height) const override;
    unsigned long PutCount() const override { return m_copyCount; }

    void MarkDrawn(const PixelRect& rect) override;
    void MarkDrawnOnServer(const PixelRect& rect) override;
    // The requests went out with the connection's flush already.
    void Present() override {}

private:
    // A window of its own asks for its first picture with the exposure of its mapping.
    void OnShow() override {}
    void OnResize() override { m_readBack.reset(); }
    void OnExpose(const XExposeEvent& expose) override;

    X11ServerPictures& m_server;
    std::optional<soft::SoftSurface> m_readBack; // its pixels read back, until drawn there
    unsigned long m_copyCount = 0;
};

} // namespace x11
