/*
 * Opens the display connection and gathers the compositor's globals through registry events. The
 * constructor only asks for the registry; the events arrive in the round trips Open makes, where
 * OnGlobal binds the first global of each single kind and puts outputs and seats in m_held. They
 * wait there until StartAnnouncing, so the owner's output and seat callbacks do not run while Open
 * can still fail. From then on OnGlobal passes new ones straight on. The callbacks run while
 * events are being dispatched, except for those held ones, which StartAnnouncing hands over
 * itself.
 */
#include "WaylandConnection.h"

#include "LayerShellProtocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wayland {

namespace {

// The highest version of each interface this side knows.
const uint32_t kCompositorVersion = 4; // damage in buffer coordinates
const uint32_t kOutputVersion = 4;     // names
const uint32_t kSeatVersion = 7;
const uint32_t kLayerShellVersion = 4;
const uint32_t kWmBaseVersion = 2;
const uint32_t kOutputManagerVersion = 3;
const uint32_t kScreencopyVersion = 3;

// Binds at the lower of the two versions: offered 6 and known 4 bind 4. Asking for more than is
// offered is a protocol error, and going above the known version could bring events the listeners
// have no handler for. Raise a known version only together with the listeners that serve it.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t known,
        uint32_t* bound = nullptr) {
    const uint32_t version = std::min(offered, known);
    if (bound)
        *bound = version;
    return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::Open(const std::string& displayName,
                                                           Announcer announcer, std::string& error) {
    wl_display* display = wl_display_connect(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        // Only for the message: with no name given and the variable unset, the library tries
        // wayland-0.
        const char* name = displayName.empty() ? std::getenv("WAYLAND_DISPLAY") : displayName.c_str();
        error = "cannot connect to the Wayland compositor \"" + std::string(name ? name : "wayland-0") + "\"";
        return nullptr;
    }
    // From here the connection owns the display, so each early return below also destroys what was
    // bound and disconnects.
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display, std::move(announcer)));
    // The first round brings the globals, the second what the bound ones tell at once (shm formats).
    if (!connection->Roundtrip() || !connection->Roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return nullptr;
    }
    // Ignored globals count as absent here too, so naming wl_shm in the ignore list makes Open
    // fail.
    if (!connection->m_compositor || !connection->m_shm) {
        error = "the Wayland compositor offers no wl_compositor or no wl_shm";
        return nullptr;
    }
    if (!connection->m_layerShell && !connection->m_wmBase) {
        error = "the Wayland compositor offers neither zwlr_layer_shell_v1 nor xdg_wm_base";
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display, Announcer announcer)
    : m_display(display), m_announcer(std::move(announcer)) {
    if (const char* ignored = std::getenv("QUILLOW_WAYLAND_IGNORE")) {
        std::string list = ignored;
        std::replace(list.begin(), list.end(), ',', ' ');
        size_t start = 0;
        // Empty pieces are skipped, so "wl_seat,,wl_shm" yields two names. The set must be
        // complete before the first registry event is handled, as OnGlobal consults it.
        while (start < list.size()) {
            const size_t end = std::min(list.find(' ', start), list.size());
            if (end > start)
                m_ignored.insert(list.substr(start, end - start));
            start = end + 1;
        }
    }
    // The library keeps the pointer to the listener and does not copy it, hence static. It also
    // keeps this, so the object must stay where it is.
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
}

// Proxies have to go before the display they belong to. Windows made through the shells must be
// gone already, since destroying xdg_wm_base while its surfaces live is a protocol error. Outputs
// and seats given to the announcer are not destroyed here.
WaylandConnection::~WaylandConnection() {
    if (m_fractional)
        wp_fractional_scale_manager_v1_destroy(m_fractional);
    if (m_viewporter)
        wp_viewporter_destroy(m_viewporter);
    if (m_screencopy)
        zwlr_screencopy_manager_v1_destroy(m_screencopy);
    if (m_outputManager)
        zxdg_output_manager_v1_destroy(m_outputManager);
    if (m_wmBase)
        xdg_wm_base_destroy(m_wmBase);
    if (m_layerShell) {
        // The destroy request exists only from version 3 on; below that just the client's proxy is
        // freed.
        if (m_layerShellVersion >= 3)
            zwlr_layer_shell_v1_destroy(m_layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_layerShell));
    }
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    // The destroy requests above are only buffered, so they are sent before the connection closes.
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

bool WaylandConnection::Roundtrip() {
    return wl_display_roundtrip(m_display) >= 0;
}

bool WaylandConnection::Ignored(const char* interface) const {
    return m_ignored.count(interface) > 0;
}

void WaylandConnection::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                                 uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (self->Ignored(interface))
        return;
    // The null checks let the first global of a kind win; a second one matches no branch and is
    // left unbound.
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !self->m_compositor) {
        self->m_compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                 kCompositorVersion, &self->m_compositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !self->m_shm) {
        static const wl_shm_listener listener = {OnShmFormat};
        self->m_shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
        // Added before any further event is dispatched, so the formats sent in answer to the bind
        // are not missed.
        wl_shm_add_listener(self->m_shm, &listener, self);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !self->m_layerShell) {
        self->m_layerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version,
                                      kLayerShellVersion, &self->m_layerShellVersion);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !self->m_wmBase) {
        static const xdg_wm_base_listener listener = {OnPing};
        self->m_wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(self->m_wmBase, &listener, self);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !self->m_outputManager) {
        self->m_outputManager = Bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, kOutputManagerVersion);
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
               !self->m_screencopy) {
        self->m_screencopy =
            Bind<zwlr_screencopy_manager_v1>(registry, name, &zwlr_screencopy_manager_v1_interface, version,
                                             kScreencopyVersion, &self->m_screencopyVersion);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0 && !self->m_viewporter) {
        self->m_viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0 &&
               !self->m_fractional) {
        self->m_fractional = Bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        // Keeps the interface's own static name rather than the event's string, which need not
        // outlive this call. Announce relies on that when it compares pointers.
        self->m_held.push_back(Held{name, wl_output_interface.name, version});
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        self->m_held.push_back(Held{name, wl_seat_interface.name, version});
    }
    if (self->m_announcing) {
        for (const Held& global : self->m_held)
            self->Announce(global);
        self->m_held.clear();
    }
}

void WaylandConnection::StartAnnouncing() {
    // Set before the list is emptied, so that a global arriving later is announced at once instead
    // of staying held.
    m_announcing = true;
    for (const Held& global : m_held)
        Announce(global);
    m_held.clear();
}

// Binding happens only here, so a held global that vanishes first never gets a proxy. The callback
// takes over the proxy and must destroy it; without a callback it is destroyed at once.
void WaylandConnection::Announce(const Held& global) {
    uint32_t bound = 0;
    if (global.interface == wl_output_interface.name) {
        auto* output = Bind<wl_output>(m_registry, global.name, &wl_output_interface, global.version,
                                       kOutputVersion, &bound);
        if (m_announcer.output)
            m_announcer.output(global.name, output, bound);
        else
            wl_output_destroy(output);
    } else {
        auto* seat =
            Bind<wl_seat>(m_registry, global.name, &wl_seat_interface, global.version, kSeatVersion, &bound);
        if (m_announcer.seat)
            m_announcer.seat(global.name, seat, bound);
        else
            wl_seat_destroy(seat);
    }
}

void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto* self = static_cast<WaylandConnection*>(data);
    const auto held = std::find_if(self->m_held.begin(), self->m_held.end(),
                                   [name](const Held& global) { return global.name == name; });
    // The owner never heard of a held global, so it is dropped without a word.
    if (held != self->m_held.end()) {
        self->m_held.erase(held);
        return;
    }
    // Any other name is passed on, including those of globals that were never announced, so the
    // owner has to tolerate names it does not know.
    if (self->m_announcer.gone)
        self->m_announcer.gone(name);
}

void WaylandConnection::OnShmFormat(void* data, wl_shm*, uint32_t format) {
    static_cast<WaylandConnection*>(data)->m_formats.insert(format);
}

void WaylandConnection::OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    // The compositor may treat a client that leaves pings unanswered as hung. The pong is only
    // queued and goes out with the next flush.
    xdg_wm_base_pong(base, serial);
}

} // namespace wayland
