#include "WaylandImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace wayland {

std::unique_ptr<WaylandImage> WaylandImage::Create(wl_shm* shm, int width, int height, uint32_t format) {
    if (width <= 0 || height <= 0)
        return nullptr;
    // A buffer that starts right of the first column ends, by the pool's reckoning (offset plus stride
    // times height), up to a row beyond the picture: the pool has that row too, never drawn on.
    const size_t bytes = size_t(width) * size_t(height + 1) * 4;
    if (bytes > size_t(INT32_MAX))
        return nullptr; // a pool's size is a 32-bit number
    const int fd = ::memfd_create("quillow-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return nullptr;
    int resized;
    do
        resized = ::ftruncate(fd, static_cast<off_t>(bytes));
    while (resized != 0 && errno == EINTR);
    void* pixels =
        resized == 0 ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (pixels == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    // The file keeps its size: a compositor that reads it need not fear it shrinking.
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    return std::unique_ptr<WaylandImage>(
        new WaylandImage(fd, static_cast<uint32_t*>(pixels), bytes, pool, width, height, format));
}

WaylandImage::WaylandImage(int fd, uint32_t* pixels, size_t bytes, wl_shm_pool* pool, int width, int height,
                           uint32_t format)
    : m_fd(fd), m_pixels(pixels), m_bytes(bytes), m_pool(pool), m_width(width), m_height(height),
      m_format(format), m_surface(width, height, pixels, soft::SoftSurface::ChannelOrder::RedHigh) {}

WaylandImage::~WaylandImage() {
    // A buffer the compositor still shows stays on screen from its own mapping until it is replaced.
    for (auto& entry : m_buffers)
        wl_buffer_destroy(entry.second.buffer);
    wl_shm_pool_destroy(m_pool);
    ::munmap(m_pixels, m_bytes);
    ::close(m_fd);
}

wl_buffer* WaylandImage::Buffer(uintptr_t key, const PixelRect& rect) {
    Held& held = m_buffers[key];
    if (held.buffer && held.rect == rect)
        return held.buffer;
    if (held.buffer)
        wl_buffer_destroy(held.buffer);
    static const wl_buffer_listener listener = {OnRelease};
    const int32_t stride = m_width * 4;
    held.buffer = wl_shm_pool_create_buffer(m_pool, rect.top * stride + rect.left * 4, rect.Width(),
                                            rect.Height(), stride, m_format);
    held.rect = rect;
    held.busy = false;
    wl_buffer_add_listener(held.buffer, &listener, &held.busy);
    return held.buffer;
}

void WaylandImage::Handed(uintptr_t key) {
    const auto found = m_buffers.find(key);
    if (found != m_buffers.end())
        found->second.busy = true;
}

bool WaylandImage::Busy() const {
    for (const auto& entry : m_buffers)
        if (entry.second.busy)
            return true;
    return false;
}

void WaylandImage::Forget(uintptr_t key) {
    const auto found = m_buffers.find(key);
    if (found == m_buffers.end())
        return;
    wl_buffer_destroy(found->second.buffer);
    m_buffers.erase(found);
}

int64_t WaylandImage::StaleArea() const {
    int64_t area = 0;
    for (const PixelRect& r : m_stale)
        area += r.Area();
    return area;
}

void WaylandImage::OnRelease(void* data, wl_buffer*) {
    *static_cast<bool*>(data) = false;
}

} // namespace wayland
