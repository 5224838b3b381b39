// What the software drawing layer needs to know of a system's windows: which windows exist, which one is
// the screen, and the surface a window's device context draws on. The simulated desktop and the X11 side
// each answer it their own way; the X11 side also learns of every change so that it can show it.
#pragma once

#include "SoftRaster.h"
#include "SoftSurface.h"

namespace soft {

class SoftWindowSurfaces {
public:
    virtual HWND Desktop() const = 0;
    virtual bool Exists(HWND hWnd) const = 0;
    // What a DC of the window draws on; null for a hidden or destroyed window, which shows nothing.
    virtual SoftSurface* ClientSurface(HWND hWnd) = 0;
    // Pixels of the window's client area changed (already clipped to it).
    virtual void Drawn(HWND hWnd, const SoftRect& rect) {
        (void)hWnd;
        (void)rect;
    }

protected:
    ~SoftWindowSurfaces() = default;
};

} // namespace soft
