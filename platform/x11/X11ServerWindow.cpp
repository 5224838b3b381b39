#include "X11ServerWindow.h"

namespace x11 {

X11ServerWindow::X11ServerWindow(Display* display, Window window, bool own,
                                 const XWindowAttributes& attributes, plat::WindowEvents* events,
                                 X11ServerPictures& server)
    : X11Window(display, window, own, attributes, events), m_server(server) {}

soft::SoftSurface& X11ServerWindow::Surface() {
    if (!m_readBack) {
        m_readBack.emplace(Width(), Height(), false);
        m_server.Download(Id(), *m_readBack);
    }
    return *m_readBack;
}

soft::SoftServer::Id X11ServerWindow::ServerId(int& width, int& height) const {
    width = Width();
    height = Height();
    return Id();
}

// Drawn in memory on what was read back: it goes back at once.
void X11ServerWindow::MarkDrawn(const PixelRect& rect) {
    if (m_readBack) {
        m_server.UploadPart(*m_readBack, Id(), rect);
        ++m_copyCount;
    }
}

void X11ServerWindow::MarkDrawnOnServer(const PixelRect&) {
    m_readBack.reset(); // out of date: read back again when needed
    ++m_copyCount;
}

// The last of a run of exposures asks for one repaint of the whole.
void X11ServerWindow::OnExpose(const XExposeEvent& expose) {
    if (expose.count == 0)
        Events()->OnPaint();
}

} // namespace x11
