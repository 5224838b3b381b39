// The X11 display system of the Linux program: the saver's windows on the X server and the desktop picture
// under them, over the connection and its event pump (X11Connection) and the watch of the area and its
// monitors (X11LayoutWatch). The plat:: functions of the program reach it as the running LinuxWorld.
#pragma once

#include "X11.h"
#include "X11Connection.h"
#include "X11LayoutWatch.h"
#include "X11ServerPictures.h"
#include "X11Window.h"

#include "platform/Windowing.h"
#include "platform/linux/LinuxWorld.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace x11 {

class X11World final : public lnx::LinuxWorld {
public:
    // The running world when it is this display system's, else null.
    static X11World* Current() { return dynamic_cast<X11World*>(lnx::LinuxWorld::Current()); }
    // Opens the display, finds the window to draw on and makes the world the running one. False, with the
    // reason, when either fails.
    static bool Start(const Options& options, std::string& error);

    ~X11World() override;
    X11World(const X11World&) = delete;
    X11World& operator=(const X11World&) = delete;

    // SoftWindowSurfaces: the desktop is the picture of the screen taken at the first read.
    HWND Desktop() const override { return m_desktop; }
    bool Exists(HWND hWnd) const override;
    soft::SoftSurface* ClientSurface(HWND hWnd) override;
    void Drawn(HWND hWnd, const PixelRect& rect) override;
    soft::SoftServer::Id ServerId(HWND hWnd, int& width, int& height) override;
    void DrawnOnServer(HWND hWnd, const PixelRect& rect) override;

    Display* Connection() const { return m_connection->Get(); }
    X11Window* WindowOf(HWND hWnd) const;

    // LinuxWorld. The area is in root coordinates; a window's surface takes the size of its new place.
    RECT Area() const override { return m_layout.Area(); }
    std::vector<plat::MonitorInfo> Monitors() override { return m_layout.Monitors(); }
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) override;
    bool IsSaverWindow(HWND hWnd) const override { return WindowOf(hWnd) != nullptr; }
    bool HasWindows() const override { return !m_windows.empty(); }
    void ShowWindow(HWND hWnd) override;
    bool PlaceWindow(HWND hWnd, const RECT& rect) override;
    void Present() override;
    void DoEvents() override;
    bool WaitForEvents(DWORD milliseconds) override;

private:
    // areaWindow: the window whose area the saver covers: the one it draws on, or the root window under a
    // window of its own; attributes: that window's, as read at the start.
    X11World(std::unique_ptr<X11Connection> connection, const Options& options, Window areaWindow,
             const XWindowAttributes& attributes, const RECT& area, bool underDaemon);

    void DestroySaverWindow(HWND hWnd) override;
    void SetCursorHidden(bool hidden) override;
    plat::WindowEvents* EventsOf(HWND hWnd) const override;

    // Hands the event to its window; true when it asks the saver to end.
    bool Dispatch(XEvent& event);
    // The windows marked gone that the connection heard of since the last look; true when there was one.
    bool TakeLostWindow();

    // First, so that it closes the display after everything else let go of it.
    std::unique_ptr<X11Connection> m_connection;
    Options m_options;
    Window m_areaWindow;
    X11LayoutWatch m_layout;
    bool m_underDaemon;
    HWND m_desktop;
    std::optional<soft::SoftSurface> m_desktopPicture;
    // The saver's pictures on the server, where its drawing runs there (null: in memory). The windows
    // drawn there draw through it, so it outlives them.
    std::unique_ptr<X11ServerPictures> m_server;
    std::map<HWND, std::unique_ptr<X11Window>> m_windows;
};

} // namespace x11
