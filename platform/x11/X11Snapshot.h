// The picture of the desktop that the scene shows under its sprites. Under XScreenSaver the screen is
// already blanked when the saver starts, so the picture comes from the desktop image the daemon grabbed
// before blanking, through its xscreensaver-getimage helper. Otherwise it is read from the root window
// before the saver's own window appears. Where neither gives a picture, a plain dark background.
#pragma once

#include "platform/PixelRect.h"
#include "platform/soft/SoftSurface.h"

#include <X11/Xlib.h>

#include <string>

namespace x11 {

class X11Snapshot {
public:
    static constexpr COLORREF kDarkBackground = RGB(24, 28, 36);

    // The desktop under the area (root coordinates) of the target window, at the area's size.
    static soft::SoftSurface Take(Display* display, Window target, const RECT& area, bool underDaemon);

    // Where the daemon's helper lies; empty when XScreenSaver is not installed.
    static std::string FindGetImage();

private:
    static bool FromDaemon(Display* display, Window target, soft::SoftSurface& picture);
    static bool FromRoot(Display* display, const RECT& area, soft::SoftSurface& picture);
    // Reads the rectangle of the drawable into the picture at (x, y); false when the server gives no image.
    static bool Read(Display* display, Drawable drawable, const Visual* visual, const PixelRect& rect, int x,
                     int y, soft::SoftSurface& picture);
    // Copies an image of the drawable into the picture at (x, y).
    static void CopyImage(XImage* image, const Visual* visual, int x, int y, soft::SoftSurface& picture);
    // Runs the helper to the end (at most a few seconds); its diagnostics come back in messages.
    static bool RunGetImage(const std::string& program, const std::string& displayName, Window target,
                            Pixmap pixmap, std::string& messages);
};

} // namespace x11
