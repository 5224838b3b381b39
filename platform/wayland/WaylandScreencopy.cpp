/*
 * Takes a picture in one blocking exchange: it asks for a frame, waits for the description of the
 * buffer it needs, makes shared memory of that shape, asks for the copy and waits until it is
 * ready or has failed. The listener functions only note the news in a Frame on Capture's stack,
 * and the conditions given to DispatchUntil read it there. The frame, pool and buffer live on a
 * private queue, so they must be destroyed before it.
 */
#include "WaylandScreencopy.h"

#include "OutputPicture.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace wayland {

namespace {

// The frame's news, as it comes.
struct Frame {
    zwlr_screencopy_frame_v1* frame = nullptr;
    wl_shm* shm = nullptr;
    // Comes only from version 3 on; Capture waits for described alone before that.
    bool bufferDone = false; // the buffer's description is complete
    bool described = false;
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool yInverted = false;
    bool ready = false;
    bool failed = false;
};

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
              uint32_t stride) {
    auto* frame = static_cast<Frame*>(data);
    frame->described = true;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->stride = stride;
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<Frame*>(data)->yInverted = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<Frame*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->failed = true;
}
// This and the next event are of no use to a copy into shared memory, but the functions must
// exist: libwayland aborts on an event whose listener slot is null.
void OnDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->bufferDone = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                          OnDamage, OnDmabuf, OnBufferDone};

// Dispatches the queue until done() holds; false when the connection fails first.
template <typename Done> bool DispatchUntil(wl_display* display, wl_event_queue* queue, Done done) {
    // The condition is tested first, since waiting for news that has already come could block for
    // good. The dispatch also flushes the requests made so far, so callers need no flush of their
    // own.
    while (!done())
        if (wl_display_dispatch_queue(display, queue) < 0)
            return false;
    return true;
}

// Shared memory for the compositor to copy into; mapped at *pixels. -1 when none can be had.
int MakeMemory(size_t bytes, void** pixels) {
    const int fd = ::memfd_create("quillow-screencopy", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    int resized;
    do
        resized = ::ftruncate(fd, static_cast<off_t>(bytes));
    while (resized != 0 && errno == EINTR);
    *pixels = resized == 0 ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (*pixels == MAP_FAILED) {
        ::close(fd);
        // *pixels is then MAP_FAILED, not null, so the caller has to judge by the descriptor. On
        // success the caller owns both the mapping and the descriptor.
        return -1;
    }
    return fd;
}

} // namespace

std::optional<soft::SoftSurface> WaylandScreencopy::Capture(WaylandConnection& connection, wl_output* output,
                                                            int32_t transform) {
    if (!connection.Screencopy())
        return std::nullopt;
    wl_display* display = connection.Display();
    wl_event_queue* queue = wl_display_create_queue(display);
    // The queue is set on a wrapper, so the shared manager keeps its own queue while the frame
    // made through the wrapper is born on the private one. Moving the frame there after its
    // creation could let its first events land on the wrong queue.
    auto* manager =
        static_cast<zwlr_screencopy_manager_v1*>(wl_proxy_create_wrapper(connection.Screencopy()));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager), queue);
    Frame frame;
    frame.frame = zwlr_screencopy_manager_v1_capture_output(manager, 0, output);
    wl_proxy_wrapper_destroy(manager);
    zwlr_screencopy_frame_v1_add_listener(frame.frame, &kFrameListener, &frame);

    std::optional<soft::SoftSurface> picture;
    // Before version 3 the one buffer event is the whole description.
    const bool v3 = connection.ScreencopyVersion() >= 3;
    // A failure ends the wait as well; otherwise a refused capture would wait for a description
    // that does not come.
    bool ok = DispatchUntil(display, queue,
                            [&] { return frame.failed || (v3 ? frame.bufferDone : frame.described); });
    // Four bytes a pixel are needed, so a row 1920 wide must have a stride of at least 7680;
    // formats with smaller pixels yield no picture.
    if (ok && !frame.failed && frame.described && frame.width > 0 && frame.height > 0 &&
        frame.stride >= frame.width * 4) {
        // The stride may include padding, so it, not the width, gives the size. A pool's size is a
        // signed 32-bit number, hence the limit below.
        const size_t bytes = size_t(frame.stride) * frame.height;
        void* pixels = nullptr;
        const int fd = bytes <= size_t(INT32_MAX) ? MakeMemory(bytes, &pixels) : -1;
        if (fd >= 0) {
            // The pool and its buffer inherit the private queue in the same way as the frame.
            auto* shm = static_cast<wl_shm*>(wl_proxy_create_wrapper(connection.Shm()));
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(shm), queue);
            wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
            wl_proxy_wrapper_destroy(shm);
            wl_buffer* buffer = wl_shm_pool_create_buffer(
                pool, 0, int32_t(frame.width), int32_t(frame.height), int32_t(frame.stride), frame.format);
            zwlr_screencopy_frame_v1_copy(frame.frame, buffer);
            // The memory holds the picture only once ready has come, so it is not read before.
            ok = DispatchUntil(display, queue, [&] { return frame.ready || frame.failed; });
            if (ok && frame.ready)
                picture = OutputPicture::FromFrame(static_cast<const uint8_t*>(pixels), int(frame.width),
                                                   int(frame.height), int(frame.stride), frame.format,
                                                   frame.yInverted, transform);
            wl_buffer_destroy(buffer);
            wl_shm_pool_destroy(pool);
            ::munmap(pixels, bytes);
            ::close(fd);
        }
    }
    // Reached on failure too, with the picture still empty; the proxies go first, then their
    // queue.
    zwlr_screencopy_frame_v1_destroy(frame.frame);
    wl_event_queue_destroy(queue);
    return picture;
}

} // namespace wayland
