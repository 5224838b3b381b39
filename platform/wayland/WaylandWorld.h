// The Wayland display system of the Linux program: the connection to the compositor, its outputs and
// seats, the layout of the outputs in the saver's window, the window itself and the desktop picture. The
// plat:: functions of the program reach it as the running LinuxWorld.
//
// What the compositor tells is taken in while the connection is read and kept as news (input, outputs that
// changed, surfaces closed or shown again); the event pump hands it to the window's owner, as the system's
// queue does. The compositor gone ends the program with exit code 1 and a line on standard error.
#pragma once

#include "Wayland.h"
#include "WaylandConnection.h"
#include "WaylandLayout.h"
#include "WaylandOutput.h"
#include "WaylandSeat.h"
#include "WaylandWindow.h"

#include "platform/Windowing.h"
#include "platform/linux/LinuxWorld.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wayland {

class WaylandWorld final : public lnx::LinuxWorld {
public:
    // The running world when it is this display system's, else null.
    static WaylandWorld* Current() { return dynamic_cast<WaylandWorld*>(lnx::LinuxWorld::Current()); }
    // Connects to the compositor, learns its outputs and makes the world the running one. False, with the
    // reason, when it cannot.
    static bool Start(const Options& options, std::string& error);

    ~WaylandWorld() override;
    WaylandWorld(const WaylandWorld&) = delete;
    WaylandWorld& operator=(const WaylandWorld&) = delete;

    // SoftWindowSurfaces: the desktop is the picture of the outputs taken at the first read.
    HWND Desktop() const override { return m_desktop; }
    bool Exists(HWND hWnd) const override;
    soft::SoftSurface* ClientSurface(HWND hWnd) override;
    void Drawn(HWND hWnd, const PixelRect& rect) override;

    // LinuxWorld. The area is the window's: every output at its place (WaylandLayout), the main one's
    // top-left corner at (0, 0).
    RECT Area() const override;
    std::vector<plat::MonitorInfo> Monitors() override;
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) override;
    bool IsSaverWindow(HWND hWnd) const override { return hWnd && hWnd == m_windowHandle; }
    bool HasWindows() const override { return m_window != nullptr; }
    void ShowWindow(HWND hWnd) override;
    bool PlaceWindow(HWND hWnd, const RECT& rect) override;
    void Present() override;
    void DoEvents() override;
    bool WaitForEvents(DWORD milliseconds) override;

    bool UsesLayerShell() const { return m_connection->LayerShell() != nullptr; }
    bool Transparent() const { return m_connection->Screencopy() == nullptr; }
    WaylandWindow* WindowOf(HWND hWnd) const { return IsSaverWindow(hWnd) ? m_window.get() : nullptr; }

private:
    // Input as the seats told it, waiting for the event pump.
    struct Input {
        enum class Kind { Key, Button, Move } kind;
        int x = 0; // Move: where to, in the window
        int y = 0;
    };

    explicit WaylandWorld(const Options& options);
    bool Connect(std::string& error);

    void DestroySaverWindow(HWND hWnd) override;
    void SetCursorHidden(bool hidden) override;
    plat::WindowEvents* EventsOf(HWND hWnd) const override {
        return WindowOf(hWnd) ? m_window->Events() : nullptr;
    }

    // The outputs that have told everything, in the order they were announced, and their layout.
    std::vector<const WaylandOutput*> ReadyOutputs() const;
    WindowLayout ReadLayout(const std::vector<const WaylandOutput*>& outputs) const;
    // Reads the layout again; when it changed, the window's owner hears of it.
    void FollowLayout();
    std::vector<WaylandWindow::Place> Places() const;
    soft::SoftSurface TakeDesktopPicture();
    void Moved(wl_surface* surface, double x, double y);
    bool HidesCursorOver(wl_surface* surface) const;

    // Takes in what the compositor sent, waiting at most the time given (-1: not at all), and handles it
    // as news. The compositor gone ends the program.
    void ReadConnection(int timeoutMilliseconds);
    void DispatchPending();
    bool HasNews() const;
    // Surfaces the compositor closed: those of outputs that went go quietly; any other asks the saver to
    // end. True when one asks to end.
    bool TakeClosedSurfaces();
    // Tells the window's owner whether any output still shows the window.
    void WatchDarkness();
    [[noreturn]] void Lost() const;

    Options m_options;
    std::unique_ptr<WaylandConnection> m_connection;
    std::map<uint32_t, std::unique_ptr<WaylandOutput>> m_outputs;
    std::map<uint32_t, std::unique_ptr<WaylandSeat>> m_seats;
    WindowLayout m_layout;
    std::vector<uint32_t> m_layoutOutputs; // the outputs of the layout's places, by global name
    bool m_layoutNews = false;
    HWND m_desktop;
    std::optional<soft::SoftSurface> m_desktopPicture;
    HWND m_windowHandle = nullptr;
    std::unique_ptr<WaylandWindow> m_window;
    std::deque<Input> m_input;
    bool m_closedNews = false;
    bool m_frameNews = false; // a frame callback came
    bool m_dark = false;      // the window's owner was told that no output shows the window
    uint32_t m_lastRead = 0;  // when the connection was last read (tick count)
};

} // namespace wayland
