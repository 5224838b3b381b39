// The saver window's surface on one output, above everything: a layer-shell surface on the overlay layer,
// anchored to every edge, with the keyboard to itself and no exclusive zone of its own (it lies over every
// panel), or, where the compositor has no layer shell, a full-screen toplevel on the output. It shows one
// buffer after another, each with the rectangles that changed, and asks for a frame callback with each:
// until the compositor answers, it has not shown the last one yet and gets no other. A buffer of its
// logical size times a whole scale says so through the buffer's scale, which lets the compositor copy its
// pixels as they are; any other size (a fractional scale, or another output's scale across all) goes
// through the viewport. Owns the surface, its role, viewport and fractional scale.
#pragma once

#include "WaylandConnection.h"

#include "platform/PixelRect.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace wayland {

class WaylandView {
public:
    struct News {
        std::function<void()> configured;   // the compositor gave the surface its size
        std::function<void()> closed;       // the compositor asks the surface to go
        std::function<void()> frameDone;    // the compositor shows the surface (a frame callback came)
        std::function<void()> scaleChanged; // a new preferred fractional scale
    };

    WaylandView(WaylandConnection& connection, wl_output* output, const std::string& title, News news);
    ~WaylandView();
    WaylandView(const WaylandView&) = delete;
    WaylandView& operator=(const WaylandView&) = delete;

    wl_surface* Surface() const { return m_surface; }
    wl_output* Output() const { return m_output; }
    bool IsLayer() const { return m_layer != nullptr; }
    // Configured: it may be given buffers. The size is logical; 0 where the compositor leaves it open.
    bool Configured() const { return m_configured; }
    int32_t ConfiguredWidth() const { return m_width; }
    int32_t ConfiguredHeight() const { return m_height; }
    bool Closed() const { return m_closed; }
    // The compositor's preferred scale for the surface, in 120ths; 0 while it has told none.
    int32_t PreferredScale() const { return m_preferredScale; }
    // A frame callback is outstanding: the last buffer is not shown yet.
    bool FramePending() const { return m_frameCallback != nullptr; }
    uint32_t FrameAskedAt() const { return m_frameAskedAt; }
    // When the last frame callback came (tick count); nothing came yet: when the surface was made.
    uint32_t FrameDoneAt() const { return m_frameDoneAt; }

    // Shows the buffer (bufferWidth x bufferHeight), the damage in buffer coordinates, as logicalWidth x
    // logicalHeight, opaque or not, and asks for a frame callback where askForFrame; now: the tick count.
    void Show(wl_buffer* buffer, int32_t bufferWidth, int32_t bufferHeight,
              const std::vector<PixelRect>& damage, int32_t logicalWidth, int32_t logicalHeight, bool opaque,
              bool askForFrame, uint32_t now);
    // Asks for a frame callback anew without changing what the surface shows.
    void AskForFrame(uint32_t now);

private:
    void RequestFrame(uint32_t now);
    static void OnLayerConfigure(void* data, zwlr_layer_surface_v1* surface, uint32_t serial, uint32_t width,
                                 uint32_t height);
    static void OnLayerClosed(void* data, zwlr_layer_surface_v1*);
    static void OnXdgConfigure(void* data, xdg_surface* surface, uint32_t serial);
    static void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*);
    static void OnToplevelClose(void* data, xdg_toplevel*);
    static void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
    static void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
    static void OnFrameDone(void* data, wl_callback* callback, uint32_t);
    static void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale);

    WaylandConnection& m_connection;
    wl_output* m_output;
    News m_news;
    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layer = nullptr;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    wp_viewport* m_viewport = nullptr;
    wp_fractional_scale_v1* m_fractional = nullptr;
    wl_callback* m_frameCallback = nullptr;
    uint32_t m_frameAskedAt = 0;
    uint32_t m_frameDoneAt = 0;
    bool m_configured = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pendingWidth = 0; // a toplevel's size until its surface's configure
    int32_t m_pendingHeight = 0;
    bool m_closed = false;
    int32_t m_preferredScale = 0;
    // What the surface was last told, so that only changes are sent.
    int32_t m_shownWidth = -1; // logical
    int32_t m_shownHeight = -1;
    int32_t m_shownBufferScale = -1;
    int32_t m_shownDestinationWidth = -1; // the viewport's; -1 for none
    int32_t m_shownDestinationHeight = -1;
    int m_shownOpaque = -1;
};

} // namespace wayland
