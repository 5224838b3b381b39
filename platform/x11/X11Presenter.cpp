/*
 * Puts rectangles of a software surface onto an X window through one image, held in memory shared
 * with the server when the attach succeeds and in heap memory otherwise. The constructor settles
 * two separate matters, where the pixels live (m_shared) and whether the caller's surface lies
 * over them (m_direct), and the later steps branch on both. The server may read a shared image
 * after Present has returned, so its pixels must not be written until AwaitSharedRead has seen the
 * last put go by. That wait happens in BeforeDrawing for a direct surface, and in Present, ahead
 * of the conversion, for a separate one.
 */
#include "X11Presenter.h"

#include "X11ErrorTrap.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace x11 {

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth, int width, int height)
    : m_display(display), m_window(window), m_gc(XCreateGC(display, window, 0, nullptr)), m_format(visual) {
    // Exposures of the window are answered from the surface; the copies themselves cause none.
    XSetGraphicsExposures(display, m_gc, False);
    if (!CreateSharedImage(visual, depth, width, height))
        CreatePlainImage(visual, depth, width, height);
    // With no image at all, Ok() is false, m_direct stays false and Present returns at once.
    if (m_image)
        m_direct = FindDirectOrder(visual);
}

X11Presenter::~X11Presenter() {
    if (m_shared) {
        // The sync has the server carry out the detach before this side unmaps the segment. The
        // data pointer is cleared because XDestroyImage would pass it to free, and this memory
        // came from shmat.
        XShmDetach(m_display, &m_segment);
        XSync(m_display, False);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        shmdt(m_segment.shmaddr);
    } else if (m_image) {
        XDestroyImage(m_image); // frees the pixels too
    }
    XFreeGC(m_display, m_gc);
}

bool X11Presenter::CreateSharedImage(Visual* visual, int depth, int width, int height) {
    // The variable counts as set even when its value is empty.
    if (std::getenv("QUILLOW_NO_SHM") || !XShmQueryExtension(m_display))
        return false;
    m_image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m_segment,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!m_image)
        return false;
    // The size is known only now: Xlib works out the bytes per row, padding included, when it
    // makes the image.
    m_segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        XDestroyImage(m_image);
        m_image = nullptr;
        return false;
    }
    m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    m_segment.readOnly = False;
    bool attached = false;
    if (m_segment.shmaddr != reinterpret_cast<char*>(-1)) {
        // A server on another machine cannot reach the segment: it answers the attach with an error.
        X11ErrorTrap trap(m_display);
        XShmAttach(m_display, &m_segment);
        attached = trap.Finish() == Success;
    }
    // Marked for removal at once: the segment goes when both sides have let go, however the process ends.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (m_segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(m_segment.shmaddr);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
        return false;
    }
    m_shared = true;
    return true;
}

void X11Presenter::CreatePlainImage(Visual* visual, int depth, int width, int height) {
    const int pad = 32;
    m_image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                           static_cast<unsigned>(width), static_cast<unsigned>(height), pad, 0);
    if (!m_image)
        return;
    // XDestroyImage releases the pixels with free, so they must come from the malloc family. The
    // zeros make a surface laid over them start black.
    m_image->data = static_cast<char*>(std::calloc(static_cast<size_t>(m_image->bytes_per_line), height));
    if (!m_image->data) {
        XDestroyImage(m_image);
        m_image = nullptr;
    }
}

bool X11Presenter::FindDirectOrder(const Visual* visual) {
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    const bool hostLsbFirst = first == 1;
    // A software surface has no notion of row padding, so rows must follow each other without a
    // gap. Red mask 0xFF0000 means pixels of the form 0x00RRGGBB (RedHigh), red mask 0xFF means
    // 0x00BBGGRR (ColorRef).
    if (m_image->bits_per_pixel != 32 || (m_image->byte_order == LSBFirst) != hostLsbFirst ||
        m_image->bytes_per_line != m_image->width * 4 || visual->green_mask != 0xFF00)
        return false;
    if (visual->red_mask == 0xFF0000 && visual->blue_mask == 0xFF)
        m_order = soft::SoftSurface::ChannelOrder::RedHigh;
    else if (visual->red_mask == 0xFF && visual->blue_mask == 0xFF0000)
        m_order = soft::SoftSurface::ChannelOrder::ColorRef;
    else
        return false;
    return true;
}

soft::SoftSurface X11Presenter::MakeSurface(int width, int height) const {
    if (!m_direct)
        return soft::SoftSurface(width, height, false);
    // The size is the image's own, not the arguments', so the surface covers exactly the pixels
    // that exist.
    return soft::SoftSurface(m_image->width, m_image->height, reinterpret_cast<uint32_t*>(m_image->data),
                             m_order);
}

void X11Presenter::BeforeDrawing() {
    if (m_direct)
        AwaitSharedRead();
}

void X11Presenter::AwaitSharedRead() {
    if (m_lastSharedPut == 0)
        return;
    // If the last put was request 120 and the connection has heard only of 118, a round trip is
    // made; at 120 or later the read is over and nothing is sent.
    if (LastKnownRequestProcessed(m_display) < m_lastSharedPut)
        XSync(m_display, False);
    m_lastSharedPut = 0;
}

void X11Presenter::Present(const soft::SoftSurface& surface, const std::vector<PixelRect>& rects) {
    if (!m_image || rects.empty())
        return;
    if (!m_direct)
        AwaitSharedRead();
    const int width = std::min(surface.Width(), m_image->width);
    const int height = std::min(surface.Height(), m_image->height);
    m_puts.clear();
    // Clipping is done for the whole list before anything is put, so that the last entry of m_puts
    // is a real put and the request for a completion event is not lost on an empty rectangle.
    for (const PixelRect& r : rects) {
        const PixelRect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                                std::min(r.bottom, height)};
        if (!clipped.Empty())
            m_puts.push_back(clipped);
    }
    for (const PixelRect& r : m_puts) {
        const int w = r.right - r.left;
        if (!m_direct)
            for (int y = r.top; y < r.bottom; ++y)
                m_format.WriteRow(m_image, r.left, y, surface.Row(y) + r.left, w);
        const unsigned cw = static_cast<unsigned>(w);
        const unsigned ch = static_cast<unsigned>(r.bottom - r.top);
        if (m_shared) {
            // Only the last put asks to hear of its end: the server takes the requests in order.
            const bool last = &r == &m_puts.back();
            // Taken before the call, while NextRequest is still the number that the put itself
            // will get.
            if (last)
                m_lastSharedPut = NextRequest(m_display);
            XShmPutImage(m_display, m_window, m_gc, m_image, r.left, r.top, r.left, r.top, cw, ch,
                         last ? True : False);
        } else {
            XPutImage(m_display, m_window, m_gc, m_image, r.left, r.top, r.left, r.top, cw, ch);
        }
        ++m_putCount;
    }
}

} // namespace x11
