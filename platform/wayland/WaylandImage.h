// One picture of the whole saver window in shared memory, which the compositor reads the outputs' buffers
// from: width x height pixels of 32 bits, rows packed, in a memory file of its own (and its pool). Each
// output's buffer is the part of the picture at the output's place, so the window's drawing lands in the
// buffers directly. The picture is busy while the compositor holds any of its buffers (from the commit that
// hands one over until the compositor releases it); busy, it may not be drawn on. The parts drawn elsewhere
// since it was last drawn on are its stale rectangles. Owns the memory, its pool and every buffer made from
// it.
#pragma once

#include "platform/PixelRect.h"
#include "platform/soft/SoftSurface.h"

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace wayland {

class WaylandImage {
public:
    // Black (or, with an alpha channel, transparent) pixels; null when the memory cannot be had.
    static std::unique_ptr<WaylandImage> Create(wl_shm* shm, int width, int height, uint32_t format);
    ~WaylandImage();
    WaylandImage(const WaylandImage&) = delete;
    WaylandImage& operator=(const WaylandImage&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Pixels() const { return m_pixels; }
    // The pixels as a surface of the software drawing (red in the high byte, as wl_shm keeps it).
    soft::SoftSurface& Surface() { return m_surface; }

    // The buffer showing the rectangle of the picture, made when first asked for; the key tells buffers of
    // the same rectangle apart (one per output).
    wl_buffer* Buffer(uintptr_t key, const PixelRect& rect);
    // The compositor now holds the key's buffer (it was attached and committed).
    void Handed(uintptr_t key);
    bool Busy() const;
    // The buffers made for the key go (their output is gone).
    void Forget(uintptr_t key);

    std::vector<PixelRect>& Stale() { return m_stale; }
    int64_t StaleArea() const;

private:
    struct Held {
        wl_buffer* buffer = nullptr;
        PixelRect rect;
        bool busy = false;
    };
    WaylandImage(int fd, uint32_t* pixels, size_t bytes, wl_shm_pool* pool, int width, int height,
                 uint32_t format);
    static void OnRelease(void* data, wl_buffer* buffer);

    int m_fd;
    uint32_t* m_pixels;
    size_t m_bytes;
    wl_shm_pool* m_pool;
    int m_width;
    int m_height;
    uint32_t m_format;
    soft::SoftSurface m_surface;
    std::map<uintptr_t, Held> m_buffers;
    std::vector<PixelRect> m_stale;
};

} // namespace wayland
