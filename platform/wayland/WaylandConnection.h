// The connection to the Wayland compositor and the globals it offers: the compositor, shared memory, the
// shells (layer shell, else the desktop shell), output descriptions, screencopy, viewports and fractional
// scales, each bound at the highest version both sides know; outputs and seats are announced to the owner
// as they come and go. QUILLOW_WAYLAND_IGNORE may name globals (interface names, separated by commas or
// spaces) to treat as not offered, so that every path can be taken on one compositor. Owns every object it
// binds and the display connection.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;

namespace wayland {

class WaylandConnection {
public:
    // A global that comes and goes while the connection lives: an output or a seat.
    struct Announcer {
        std::function<void(uint32_t name, wl_output* output, uint32_t version)> output;
        std::function<void(uint32_t name, wl_seat* seat, uint32_t version)> seat;
        std::function<void(uint32_t name)> gone; // any global, by its name
    };

    // Connects to the compositor (displayName empty: $WAYLAND_DISPLAY) and binds its globals. Null, with
    // the reason, when there is no compositor or it lacks what every path needs (compositor, shared
    // memory, and a shell). Outputs and seats are announced from StartAnnouncing on, those already there
    // first.
    static std::unique_ptr<WaylandConnection> Open(const std::string& displayName, Announcer announcer,
                                                   std::string& error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return m_display; }
    wl_compositor* Compositor() const { return m_compositor; }
    uint32_t CompositorVersion() const { return m_compositorVersion; }
    wl_shm* Shm() const { return m_shm; }
    // Null where the compositor does not offer it (or it is ignored).
    zwlr_layer_shell_v1* LayerShell() const { return m_layerShell; }
    uint32_t LayerShellVersion() const { return m_layerShellVersion; }
    xdg_wm_base* WmBase() const { return m_wmBase; }
    zxdg_output_manager_v1* OutputManager() const { return m_outputManager; }
    zwlr_screencopy_manager_v1* Screencopy() const { return m_screencopy; }
    uint32_t ScreencopyVersion() const { return m_screencopyVersion; }
    wp_viewporter* Viewporter() const { return m_viewporter; }
    // Only together with viewports: a fractional scale needs them.
    wp_fractional_scale_manager_v1* FractionalScale() const { return m_viewporter ? m_fractional : nullptr; }
    bool Offers(wl_shm_format format) const { return m_formats.count(format) > 0; }

    void StartAnnouncing();

    // Sends every request and waits until the compositor has answered them all, handling the events that
    // come meanwhile. False when the connection is lost.
    bool Roundtrip();

private:
    // An output or a seat not announced yet.
    struct Held {
        uint32_t name;
        const char* interface;
        uint32_t version;
    };

    explicit WaylandConnection(wl_display* display, Announcer announcer);
    bool Ignored(const char* interface) const;
    void Announce(const Held& global);
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);
    static void OnShmFormat(void* data, wl_shm* shm, uint32_t format);
    static void OnPing(void* data, xdg_wm_base* base, uint32_t serial);

    wl_display* m_display;
    Announcer m_announcer;
    std::set<std::string> m_ignored;
    bool m_announcing = false;
    std::vector<Held> m_held;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    uint32_t m_compositorVersion = 0;
    wl_shm* m_shm = nullptr;
    std::set<uint32_t> m_formats;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    uint32_t m_layerShellVersion = 0;
    xdg_wm_base* m_wmBase = nullptr;
    zxdg_output_manager_v1* m_outputManager = nullptr;
    zwlr_screencopy_manager_v1* m_screencopy = nullptr;
    uint32_t m_screencopyVersion = 0;
    wp_viewporter* m_viewporter = nullptr;
    wp_fractional_scale_manager_v1* m_fractional = nullptr;
};

} // namespace wayland
