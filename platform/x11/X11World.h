// The X11 display system of the Linux program: the display connection, the area the saver draws on, its
// windows and their software surfaces, and the desktop picture. The plat:: functions of the program reach
// it as the running LinuxWorld.
#pragma once

#include "X11.h"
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

    Display* Connection() const { return m_display; }
    X11Window* WindowOf(HWND hWnd) const;

    // LinuxWorld. The area is in root coordinates; a window's surface takes the size of its new place.
    RECT Area() const override { return m_area; }
    std::vector<plat::MonitorInfo> Monitors() override;
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) override;
    bool IsSaverWindow(HWND hWnd) const override { return WindowOf(hWnd) != nullptr; }
    bool HasWindows() const override { return !m_windows.empty(); }
    void ShowWindow(HWND hWnd) override;
    bool PlaceWindow(HWND hWnd, const RECT& rect) override;
    void Present() override;
    void DoEvents() override;
    bool WaitForEvents(DWORD milliseconds) override;

private:
    X11World(Display* display, const Options& options, Window target, const RECT& area, bool underDaemon);

    void DestroySaverWindow(HWND hWnd) override;
    void SetCursorHidden(bool hidden) override;
    plat::WindowEvents* EventsOf(HWND hWnd) const override;

    bool MayHoldUnread() const;
    void ReadConnection();
    // Hands the event to its window; true when it asks the saver to end.
    bool Dispatch(XEvent& event);
    // Listens for news of the layout: the size of the window that sets the area, and RandR's changes.
    void WatchLayout();
    // Whether the event may mean a new area or a new monitor list.
    bool IsLayoutNews(XEvent& event);
    // Reads the area and the monitors again; when either changed, every window hears of it.
    void FollowLayout();

    Display* m_display;
    Options m_options;
    Window m_target; // the window to draw on when it is not the saver's own
    RECT m_area;
    std::vector<plat::MonitorInfo> m_monitors; // as last read, for telling news from no news
    int m_randrEventBase = -1;                 // -1: the server has no RandR
    bool m_underDaemon;
    HWND m_desktop;
    std::optional<soft::SoftSurface> m_desktopPicture;
    // The saver's pictures on the server, where its drawing runs there (null: in memory). The windows
    // drawn there draw through it, so it outlives them.
    std::unique_ptr<X11ServerPictures> m_server;
    std::map<HWND, std::unique_ptr<X11Window>> m_windows;
    // The last wait found data on the connection: the next event pump or wait reads it.
    bool m_connectionReadable = false;
    DWORD m_lastLook = 0; // when the connection was last waited on or looked at (tick count)
    // The serial of the first request not yet made when the connection was last read.
    unsigned long m_readBefore = 0;
    // The serial of the first request not yet made at the last flush.
    unsigned long m_flushedBefore = 0;
};

} // namespace x11
