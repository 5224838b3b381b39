/*
 * Gives one output a surface and turns the compositor's events into stored state and calls to the
 * owner's News functions. The constructor creates the role and commits without a buffer; a
 * configure handler then records the size, and from there on Show may attach buffers. Wayland
 * applies most surface state only at a commit, so Show gathers scale, region, damage and frame
 * request first and commits last. The static handlers get the view back through their data
 * pointer, so it must stay at its address while its proxies live.
 */
#include "WaylandView.h"

#include "LayerShellProtocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include "platform/linux/LinuxClock.h"

#include <algorithm>
#include <climits>

namespace wayland {

namespace {

const uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                           ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// Exclusive keyboard interactivity (1 in every version of the layer shell).
const uint32_t kKeyboardExclusive = 1;
// Neither moved by other surfaces' exclusive zones nor claiming one.
const int32_t kNoExclusiveZone = -1;

} // namespace

WaylandView::WaylandView(WaylandConnection& connection, wl_output* output, const std::string& title,
                         News news)
    : m_connection(connection), m_output(output), m_news(std::move(news)),
      m_frameDoneAt(lnx::LinuxClock::Now()) {
    m_surface = wl_compositor_create_surface(connection.Compositor());
    if (connection.Viewporter())
        m_viewport = wp_viewporter_get_viewport(connection.Viewporter(), m_surface);
    if (connection.FractionalScale()) {
        // Static because libwayland keeps the pointer to the listener and reads it at later
        // events, long after the constructor has returned. The same holds for the other listeners.
        static const wp_fractional_scale_v1_listener listener = {OnPreferredScale};
        m_fractional =
            wp_fractional_scale_manager_v1_get_fractional_scale(connection.FractionalScale(), m_surface);
        wp_fractional_scale_v1_add_listener(m_fractional, &listener, this);
    }
    if (connection.LayerShell()) {
        static const zwlr_layer_surface_v1_listener listener = {OnLayerConfigure, OnLayerClosed};
        m_layer = zwlr_layer_shell_v1_get_layer_surface(connection.LayerShell(), m_surface, output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quillow");
        zwlr_layer_surface_v1_add_listener(m_layer, &listener, this);
        zwlr_layer_surface_v1_set_anchor(m_layer, kAllEdges);
        zwlr_layer_surface_v1_set_exclusive_zone(m_layer, kNoExclusiveZone);
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, kKeyboardExclusive);
        // Zero leaves both dimensions to the compositor, which the protocol allows only with
        // opposite edges anchored. The size comes back through OnLayerConfigure.
        zwlr_layer_surface_v1_set_size(m_layer, 0, 0);
    } else {
        static const xdg_surface_listener surfaceListener = {OnXdgConfigure};
        static const xdg_toplevel_listener toplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                               OnToplevelBounds, OnToplevelCapabilities};
        m_xdgSurface = xdg_wm_base_get_xdg_surface(connection.WmBase(), m_surface);
        xdg_surface_add_listener(m_xdgSurface, &surfaceListener, this);
        m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
        xdg_toplevel_add_listener(m_toplevel, &toplevelListener, this);
        xdg_toplevel_set_title(m_toplevel, title.c_str());
        xdg_toplevel_set_app_id(m_toplevel, "quillow");
        xdg_toplevel_set_fullscreen(m_toplevel, output);
    }
    // The first commit, without a buffer, asks for the configure.
    wl_surface_commit(m_surface);
}

// Objects go before what they were made from: xdg-shell demands the toplevel before its
// xdg_surface, and that before the wl_surface. The role that was not created is null and skipped.
WaylandView::~WaylandView() {
    if (m_frameCallback)
        wl_callback_destroy(m_frameCallback);
    if (m_fractional)
        wp_fractional_scale_v1_destroy(m_fractional);
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_layer)
        zwlr_layer_surface_v1_destroy(m_layer);
    if (m_toplevel)
        xdg_toplevel_destroy(m_toplevel);
    if (m_xdgSurface)
        xdg_surface_destroy(m_xdgSurface);
    wl_surface_destroy(m_surface);
}

void WaylandView::Show(wl_buffer* buffer, int32_t bufferWidth, int32_t bufferHeight,
                       const std::vector<PixelRect>& damage, int32_t logicalWidth, int32_t logicalHeight,
                       bool opaque, bool askForFrame, uint32_t now) {
    // 3840x2160 shown as 1920x1080 gives whole = 2 and fits exactly: buffer scale 2, and
    // destination -1, which unsets the viewport's. 2880x1620 shown as 1920x1080 also gives whole =
    // 1 by integer division, but 1920 is not 2880: buffer scale 1, and the viewport scales to
    // 1920x1080.
    const int32_t whole = logicalWidth > 0 ? bufferWidth / logicalWidth : 0;
    const bool wholeScale =
        whole > 0 && bufferWidth == logicalWidth * whole && bufferHeight == logicalHeight * whole;
    const int32_t bufferScale = wholeScale || !m_viewport ? std::max(whole, 1) : 1;
    const int32_t destinationWidth = wholeScale || !m_viewport ? -1 : logicalWidth;
    const int32_t destinationHeight = wholeScale || !m_viewport ? -1 : logicalHeight;
    if (bufferScale != m_shownBufferScale)
        wl_surface_set_buffer_scale(m_surface, bufferScale);
    if (m_viewport &&
        (destinationWidth != m_shownDestinationWidth || destinationHeight != m_shownDestinationHeight))
        wp_viewport_set_destination(m_viewport, destinationWidth, destinationHeight);
    m_shownBufferScale = bufferScale;
    m_shownDestinationWidth = destinationWidth;
    m_shownDestinationHeight = destinationHeight;
    // The region is in logical units, so a new logical size needs a new one even if opacity stays.
    // m_shownOpaque starts at -1, which equals neither 0 nor 1, so the first Show gets here. A
    // null region means that nothing is opaque; the compositor copies the region, so it can be
    // destroyed at once.
    if (int(opaque) != m_shownOpaque || logicalWidth != m_shownWidth || logicalHeight != m_shownHeight) {
        wl_region* region = nullptr;
        if (opaque) {
            region = wl_compositor_create_region(m_connection.Compositor());
            wl_region_add(region, 0, 0, logicalWidth, logicalHeight);
        }
        wl_surface_set_opaque_region(m_surface, region);
        if (region)
            wl_region_destroy(region);
    }
    m_shownWidth = logicalWidth;
    m_shownHeight = logicalHeight;
    m_shownOpaque = opaque;
    wl_surface_attach(m_surface, buffer, 0, 0);
    for (const PixelRect& r : damage) {
        // The older damage request takes surface coordinates, not the buffer coordinates of the
        // rectangles, so there the whole surface is marked instead.
        if (m_connection.CompositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
            wl_surface_damage_buffer(m_surface, r.left, r.top, r.Width(), r.Height());
        else
            wl_surface_damage(m_surface, 0, 0, INT32_MAX, INT32_MAX);
    }
    // Must come before the commit: a frame request belongs to the commit that follows it.
    if (askForFrame)
        RequestFrame(now);
    wl_surface_commit(m_surface);
}

// Without an attach the commit keeps the current buffer; it is needed only to put the frame
// request into effect.
void WaylandView::AskForFrame(uint32_t now) {
    RequestFrame(now);
    wl_surface_commit(m_surface);
}

void WaylandView::RequestFrame(uint32_t now) {
    static const wl_callback_listener listener = {OnFrameDone};
    // One callback at most is outstanding. A new request drops the old one and restarts the
    // waiting time counted from m_frameAskedAt.
    if (m_frameCallback)
        wl_callback_destroy(m_frameCallback);
    m_frameCallback = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frameCallback, &listener, this);
    m_frameAskedAt = now;
}

void WaylandView::OnLayerConfigure(void* data, zwlr_layer_surface_v1* surface, uint32_t serial,
                                   uint32_t width, uint32_t height) {
    auto* self = static_cast<WaylandView*>(data);
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    self->m_configured = true;
    self->m_width = static_cast<int32_t>(width);
    self->m_height = static_cast<int32_t>(height);
    if (self->m_news.configured)
        self->m_news.configured();
}

void WaylandView::OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<WaylandView*>(data);
    self->m_closed = true;
    if (self->m_news.closed)
        self->m_news.closed();
}

void WaylandView::OnXdgConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* self = static_cast<WaylandView*>(data);
    xdg_surface_ack_configure(surface, serial);
    self->m_configured = true;
    // The toplevel's configure comes before this event and only stores its size; the xdg_surface's
    // configure ends the sequence, so the size is taken over here.
    self->m_width = self->m_pendingWidth;
    self->m_height = self->m_pendingHeight;
    if (self->m_news.configured)
        self->m_news.configured();
}

void WaylandView::OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* self = static_cast<WaylandView*>(data);
    self->m_pendingWidth = width;
    self->m_pendingHeight = height;
}

void WaylandView::OnToplevelClose(void* data, xdg_toplevel*) {
    auto* self = static_cast<WaylandView*>(data);
    self->m_closed = true;
    if (self->m_news.closed)
        self->m_news.closed();
}

void WaylandView::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* self = static_cast<WaylandView*>(data);
    // Only the newest request counts; an answer to another one must not clear the pointer that
    // FramePending reads.
    if (callback != self->m_frameCallback)
        return;
    wl_callback_destroy(callback);
    // Cleared before the news goes out, so that a handler already sees the view as ready for its
    // next buffer.
    self->m_frameCallback = nullptr;
    self->m_frameDoneAt = lnx::LinuxClock::Now();
    if (self->m_news.frameDone)
        self->m_news.frameDone();
}

void WaylandView::OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    auto* self = static_cast<WaylandView*>(data);
    // A repeated value is no news; the owner would otherwise work out its layout again for
    // nothing.
    if (static_cast<int32_t>(scale) == self->m_preferredScale)
        return;
    self->m_preferredScale = static_cast<int32_t>(scale);
    if (self->m_news.scaleChanged)
        self->m_news.scaleChanged();
}

} // namespace wayland
