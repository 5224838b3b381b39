// Shows rectangles of a window's software surface in the X window, through an image of the window's size
// put onto the window, through shared memory (MIT-SHM) where the server offers it, else over the
// connection. Where the image keeps pixels as a software surface can (32 bits, 8-bit channels, this
// machine's byte order), the window's surface is the image itself and a rectangle is put as it is;
// otherwise the rectangle's pixels are converted into the image first. Owns the image, its shared segment
// and a graphics context.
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
    // The window's surface: over the image's own pixels when it can be, else one of its own, black, of the
    // given size (the window's).
    soft::SoftSurface MakeSurface(int width, int height) const;
    // To be called before the surface made by MakeSurface is drawn on: waits, when it is the image, until
    // the server has read what was last put from shared memory. It normally has long since: the news of
    // it comes with the events.
    void BeforeDrawing();
    // Puts the rectangles of the surface made by MakeSurface onto the window. The requests are queued; the
    // caller flushes the connection.
    void Present(const soft::SoftSurface& surface, const std::vector<PixelRect>& rects);
    // The number of rectangles put so far.
    unsigned long PutCount() const { return m_putCount; }

private:
    bool CreateSharedImage(Visual* visual, int depth, int width, int height);
    void CreatePlainImage(Visual* visual, int depth, int width, int height);
    // Whether a software surface can lie over the image's pixels, and in which channel order.
    bool FindDirectOrder(const Visual* visual);
    void AwaitSharedRead();

    Display* m_display;
    Window m_window;
    GC m_gc;
    X11PixelFormat m_format;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_segment = {};
    bool m_shared = false;
    bool m_direct = false; // the window's surface is the image
    soft::SoftSurface::ChannelOrder m_order = soft::SoftSurface::ChannelOrder::ColorRef;
    // The request that last put the shared image; the server may still be reading it until the
    // connection has heard of a request at least as late (0: none outstanding).
    unsigned long m_lastSharedPut = 0;
    unsigned long m_putCount = 0;
    std::vector<PixelRect> m_puts; // this frame's rectangles, clipped to the image
};

} // namespace x11
