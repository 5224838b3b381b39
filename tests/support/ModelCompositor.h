// A small Wayland compositor for the tests of the Wayland side: the globals the side binds (compositor,
// shared memory, outputs with their descriptions, the layer shell, viewports, fractional scales, a seat),
// run by libwayland-server on a thread of its own, so that the side's round trips are answered while the
// test waits in them. It shows nothing: it records what each surface was given (buffers, their pixels,
// damage, scale, viewport, the layer surface's settings) and lets the test decide what a compositor
// decides: when frame callbacks are answered, when buffers are given back, what scale a surface should
// prefer, which input comes, and which outputs come and go.
#pragma once

#include "platform/PixelRect.h"

#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_display;
struct wl_event_loop;
struct wl_global;
struct wl_resource;
struct wl_client;

class ModelCompositor {
public:
    struct OutputSpec {
        std::string name;
        PixelRect logical;           // place and size in logical coordinates
        int32_t scale = 1;           // the output's whole scale
        int32_t preferredScale = 0;  // 120ths told to fractional-scale objects of its surfaces; 0: none
        uint32_t desktop = 0x3A6EA5; // what a screencopy of it shows (0xRRGGBB)
    };
    // How buffers come back: when the next one replaces them (as a compositor that reads them while it
    // shows them), or right after their commit (as one that copies them at once).
    enum class Release { WhenReplaced, AtOnce };
    struct Offers {
        bool fractionalScale = true;
        bool screencopy = true; // copies of an output: every pixel the output's desktop colour
    };

    // What a surface was given, as it stands after its last commit.
    struct SurfaceState {
        bool layer = false;
        uint32_t layerIndex = 0;
        uint32_t anchor = 0;
        int32_t exclusiveZone = 0;
        uint32_t keyboardInteractivity = 0;
        std::string output; // the output it was made for
        int commits = 0;    // commits with a buffer attached
        int bufferWidth = 0;
        int bufferHeight = 0;
        int32_t bufferScale = 1;
        int32_t destinationWidth = -1; // the viewport's, -1 for none
        int32_t destinationHeight = -1;
        bool opaqueRegion = false;
        std::vector<PixelRect> damage; // of the last commit with a buffer, in buffer coordinates
        std::vector<uint32_t> pixels;  // the last buffer's, rows packed, as the client left them
        int framesWaiting = 0;         // frame callbacks not answered yet
        bool destroyed = false;
    };

    ModelCompositor(std::vector<OutputSpec> outputs, Offers offers);
    ~ModelCompositor();
    ModelCompositor(const ModelCompositor&) = delete;
    ModelCompositor& operator=(const ModelCompositor&) = delete;

    // The socket's name, for WAYLAND_DISPLAY (in XDG_RUNTIME_DIR).
    const std::string& Socket() const { return m_socket; }

    void SetRelease(Release release);
    std::vector<SurfaceState> Surfaces();
    int BuffersHeld(); // buffers given to the model and not given back
    bool CursorHidden();

    void AnswerFrames();
    void SendKey();
    // The pointer enters the surface (if it is not on it) and moves to (x, y) of it, logical.
    void SendMotion(size_t surface, double x, double y);
    void SendButton();
    // A finger touches the surface at (x, y), logical.
    void SendTouch(size_t surface, double x, double y);
    void SendClosed(size_t surface);
    void AddOutput(const OutputSpec& output);
    // The output's global goes, and the layer surfaces on it are closed first.
    void RemoveOutput(const std::string& name);

    struct Surface;
    struct Output;
    struct Buffer;

private:
    // Runs fn on the compositor's thread and waits for it.
    void Do(std::function<void()> fn);
    void Run();
    static int OnWake(int fd, uint32_t mask, void* data);

    wl_display* m_display;
    wl_event_loop* m_loop;
    std::string m_socket;
    int m_wake;
    struct wl_event_source* m_wakeSource = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::pair<std::function<void()>, std::promise<void>>> m_work;
    bool m_stop = false;

public:
    // The model's state, touched on its thread only (public for its protocol handlers).
    struct State;
    State* m_state;
};
