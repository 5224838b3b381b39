// One output of the compositor: its wl_output (current mode, integer scale, transform, name) and, where the
// compositor offers output descriptions, its zxdg_output_v1 (its place and size in the compositor's logical
// coordinates). What each tells is taken as a whole when the output says it is done; the owner hears of it
// then. Owns both objects.
#pragma once

#include "platform/PixelRect.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>

struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace wayland {

class WaylandOutput {
public:
    struct State {
        std::string name;
        int32_t x = 0; // logical place and size (from the output description, else worked out)
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t modeWidth = 0; // physical pixels, as the output's framebuffer holds them
        int32_t modeHeight = 0;
        int32_t scale = 1;
        int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
        bool logicalKnown = false; // the place and size came from an output description

        PixelRect Logical() const { return PixelRect::At(x, y, width, height); }
        bool operator==(const State& other) const;
        bool operator!=(const State& other) const { return !(*this == other); }
    };

    // changed: called after each done that changed what the output tells (the first included).
    WaylandOutput(uint32_t globalName, wl_output* output, uint32_t version, zxdg_output_manager_v1* manager,
                  std::function<void()> changed);
    ~WaylandOutput();
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    uint32_t GlobalName() const { return m_globalName; }
    wl_output* Output() const { return m_output; }
    // True once the output has told everything once.
    bool Ready() const { return m_ready; }
    const State& Current() const { return m_current; }

private:
    void Done();
    static void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           const char*, const char*, int32_t transform);
    static void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t);
    static void OnDone(void* data, wl_output*);
    static void OnScale(void* data, wl_output*, int32_t factor);
    static void OnName(void* data, wl_output*, const char* name);
    static void OnDescription(void* data, wl_output*, const char*);
    static void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y);
    static void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height);
    static void OnXdgDone(void* data, zxdg_output_v1*);
    static void OnXdgName(void* data, zxdg_output_v1*, const char* name);
    static void OnXdgDescription(void* data, zxdg_output_v1*, const char*);

    uint32_t m_globalName;
    wl_output* m_output;
    uint32_t m_version;
    zxdg_output_v1* m_xdgOutput = nullptr;
    std::function<void()> m_changed;
    State m_pending;
    State m_current;
    bool m_ready = false;
};

} // namespace wayland
