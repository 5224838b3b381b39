// What the software drawing layer needs to know of a system's windows: which windows exist, which one is
// the screen, and the surface a window's device context draws on. The simulated desktop and the X11 side
// each answer it their own way; the X11 side also learns of every change so that it can show it.
#pragma once

#include "SoftRaster.h"
#include "SoftServer.h"
#include "SoftSurface.h"

namespace soft {

class SoftWindowSurfaces {
public:
    virtual HWND Desktop() const = 0;
    virtual bool Exists(HWND hWnd) const = 0;
    // What a DC of the window draws on; null for a hidden or destroyed window, which shows nothing.
    virtual SoftSurface* ClientSurface(HWND hWnd) = 0;
    // Where (0, 0) of the window's DC lies on its client surface, less: not 0 only where a desktop's DCs
    // count from a primary monitor that is not the surface's top-left corner.
    virtual int OriginX(HWND hWnd) const {
        (void)hWnd;
        return 0;
    }
    virtual int OriginY(HWND hWnd) const {
        (void)hWnd;
        return 0;
    }
    // Pixels of the window's client area changed (already clipped to it).
    virtual void Drawn(HWND hWnd, const PixelRect& rect) {
        (void)hWnd;
        (void)rect;
    }
    // Where a window keeps its pixels on the display server (SoftGdi::UseServer): its picture there, and
    // its size; 0 for a window whose pixels are in memory. The client surface of such a window holds its
    // pixels as read back from the server, and what is drawn on it in memory goes back with Drawn.
    virtual SoftServer::Id ServerId(HWND hWnd, int& width, int& height) {
        (void)hWnd;
        width = height = 0;
        return 0;
    }
    // Pixels of the window's picture changed on the server (already clipped to it).
    virtual void DrawnOnServer(HWND hWnd, const PixelRect& rect) {
        (void)hWnd;
        (void)rect;
    }

protected:
    ~SoftWindowSurfaces() = default;
};

} // namespace soft
