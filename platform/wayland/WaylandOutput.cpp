/*
 * Gathers what an output tells, event by event, in m_pending and takes it over into m_current,
 * which the owner reads, when a done arrives. m_pending is not cleared between dones: an event
 * changes its own fields and the rest keep what was told before. A place and size from an output
 * description outrank those worked out from geometry and mode. The listeners hold this object's
 * address, so it must outlive its proxies' events.
 */
#include "WaylandOutput.h"

#include "xdg-output-unstable-v1-client-protocol.h"

namespace wayland {

bool WaylandOutput::State::operator==(const State& other) const {
    return name == other.name && x == other.x && y == other.y && width == other.width &&
           height == other.height && modeWidth == other.modeWidth && modeHeight == other.modeHeight &&
           scale == other.scale && transform == other.transform && logicalKnown == other.logicalKnown;
}

WaylandOutput::WaylandOutput(uint32_t globalName, wl_output* output, uint32_t version,
                             zxdg_output_manager_v1* manager, std::function<void()> changed)
    : m_globalName(globalName), m_output(output), m_version(version), m_changed(std::move(changed)) {
    static const wl_output_listener listener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};
    wl_output_add_listener(m_output, &listener, this);
    if (manager) {
        static const zxdg_output_v1_listener xdgListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                                            OnXdgName, OnXdgDescription};
        m_xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, m_output);
        zxdg_output_v1_add_listener(m_xdgOutput, &xdgListener, this);
    }
}

WaylandOutput::~WaylandOutput() {
    if (m_xdgOutput)
        zxdg_output_v1_destroy(m_xdgOutput);
    // The release request exists only from this version on and lets the compositor drop its side
    // too; an older output can only be destroyed on this side.
    if (m_version >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(m_output);
    else
        wl_output_destroy(m_output);
}

// Without an output description the logical size is the mode's, turned by the transform and divided by
// the scale, and the place is the one the output's geometry gives.
void WaylandOutput::Done() {
    // Works on a copy, so a size derived here does not pass into m_pending as if it had been told,
    // and the next done derives it afresh.
    State next = m_pending;
    if (!next.logicalKnown) {
        const bool turned = next.transform % 2 == 1; // 90 and 270 degrees, flipped or not
        const int32_t scale = next.scale > 0 ? next.scale : 1;
        // A 1920x1080 mode with transform 1 and scale 2 gives 1080 / 2 = 540 wide and 1920 / 2 =
        // 960 high.
        next.width = (turned ? next.modeHeight : next.modeWidth) / scale;
        next.height = (turned ? next.modeWidth : next.modeHeight) / scale;
    }
    // Until the output is ready every done counts as a change, so the first one with a real size
    // is told. A size of zero leaves it not ready and the owner uncalled.
    const bool changed = !m_ready || next != m_current;
    m_current = next;
    m_ready = m_current.width > 0 && m_current.height > 0;
    if (changed && m_ready && m_changed)
        m_changed();
}

void WaylandOutput::OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                               const char*, const char*, int32_t transform) {
    auto* self = static_cast<WaylandOutput*>(data);
    // Geometry may come again after the description; its place must not overwrite the logical one.
    if (!self->m_pending.logicalKnown) {
        self->m_pending.x = x;
        self->m_pending.y = y;
    }
    self->m_pending.transform = transform;
}

void WaylandOutput::OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* self = static_cast<WaylandOutput*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        self->m_pending.modeWidth = width;
        self->m_pending.modeHeight = height;
    }
}

void WaylandOutput::OnDone(void* data, wl_output*) {
    static_cast<WaylandOutput*>(data)->Done();
}

void WaylandOutput::OnScale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandOutput*>(data)->m_pending.scale = factor > 0 ? factor : 1;
}

void WaylandOutput::OnName(void* data, wl_output*, const char* name) {
    static_cast<WaylandOutput*>(data)->m_pending.name = name ? name : "";
}

void WaylandOutput::OnDescription(void*, wl_output*, const char*) {}

void WaylandOutput::OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* self = static_cast<WaylandOutput*>(data);
    self->m_pending.x = x;
    self->m_pending.y = y;
    // Either this event or the size keeps Done from deriving a size and OnGeometry from setting
    // the place.
    self->m_pending.logicalKnown = true;
}

void WaylandOutput::OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* self = static_cast<WaylandOutput*>(data);
    self->m_pending.width = width;
    self->m_pending.height = height;
    self->m_pending.logicalKnown = true;
}

// Output descriptions before version 3 end their news with a done of their own; from version 3 on the
// output's done covers them.
void WaylandOutput::OnXdgDone(void* data, zxdg_output_v1*) {
    // If both dones follow the same news, the second finds nothing changed and the owner is not
    // called again.
    static_cast<WaylandOutput*>(data)->Done();
}

void WaylandOutput::OnXdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* self = static_cast<WaylandOutput*>(data);
    // Fills a gap only: a name from wl_output wins, whichever comes first.
    if (self->m_pending.name.empty() && name)
        self->m_pending.name = name;
}

void WaylandOutput::OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

} // namespace wayland
