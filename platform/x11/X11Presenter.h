// Shows rectangles of a window's software surface in the X window: the pixels are converted into an image
// of the window's size and put onto the window, through shared memory (MIT-SHM) where the server offers it,
// else over the connection. Owns the image, its shared segment and a graphics context.
#pragma once

#include "X11PixelFormat.h"

#include "platform/soft/SoftRaster.h"
#include "platform/soft/SoftSurface.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

namespace x11 {

class X11Presenter {
public:
    X11Presenter(Display* display, Window window, Visual* visual, int depth, int width, int height);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    bool Ok() const { return m_image != nullptr; }
    bool UsesSharedMemory() const { return m_shared; }
    // Puts the rectangles of the surface (the window's size, pixel for pixel) onto the window. The requests
    // are queued; the caller flushes the connection.
    void Present(const soft::SoftSurface& surface, const std::vector<soft::SoftRect>& rects);
    // The number of rectangles put so far.
    unsigned long PutCount() const { return m_putCount; }

private:
    bool CreateSharedImage(Visual* visual, int depth, int width, int height);
    void CreatePlainImage(Visual* visual, int depth, int width, int height);

    Display* m_display;
    Window m_window;
    GC m_gc;
    X11PixelFormat m_format;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_segment = {};
    bool m_shared = false;
    // The server may still be reading the shared image: wait for it before writing there again.
    bool m_sharedPutPending = false;
    unsigned long m_putCount = 0;
};

} // namespace x11
