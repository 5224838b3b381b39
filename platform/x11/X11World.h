// Everything the X11 side knows, in one place: the display connection, the area the saver draws on, its
// windows and their software surfaces, the desktop picture, timers, files and the random generator. The
// plat:: functions of this side forward here.
#pragma once

#include "X11.h"
#include "X11Files.h"
#include "X11ServerPictures.h"
#include "X11Timers.h"
#include "X11Window.h"

#include "platform/Windowing.h"
#include "platform/soft/SoftGdi.h"
#include "platform/soft/SoftWindowSurfaces.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace x11 {

class X11World final : public soft::SoftWindowSurfaces {
public:
    static X11World& Get(); // the started world; the program ends with a message when there is none
    static X11World* Current() { return s_current; }
    static bool Start(const Options& options, std::string& error);
    static void Stop();
    static uintptr_t NewHandle();

    ~X11World();
    X11World(const X11World&) = delete;
    X11World& operator=(const X11World&) = delete;

    // SoftWindowSurfaces: the desktop is the picture of the screen taken at the first read.
    HWND Desktop() const override { return m_desktop; }
    bool Exists(HWND hWnd) const override;
    soft::SoftSurface* ClientSurface(HWND hWnd) override;
    void Drawn(HWND hWnd, const PixelRect& rect) override;
    soft::SoftServer::Picture ServerPicture(HWND hWnd, int& width, int& height) override;
    void DrawnOnServer(HWND hWnd, const PixelRect& rect) override;

    Display* Connection() const { return m_display; }
    const RECT& Area() const { return m_area; } // root coordinates
    int Width() const { return m_area.right - m_area.left; }
    int Height() const { return m_area.bottom - m_area.top; }
    X11Window* WindowOf(HWND hWnd) const;
    bool HasWindows() const { return !m_windows.empty(); }

    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title);
    void ShowWindow(HWND hWnd);
    // The window covers the rectangle (root coordinates) from now on; its surface takes the new size.
    bool PlaceWindow(HWND hWnd, const RECT& rect);
    void DestroyWindow(HWND hWnd);
    void Present();
    void DoEvents();
    bool WaitForEvents(DWORD milliseconds);
    int ShowCursor(BOOL show);
    void OnEndRequest(std::function<void()> handler) { m_endHandler = std::move(handler); }

    soft::SoftGdi gdi;
    X11Files files;
    X11Timers timers;
    std::mt19937 random;
    bool randomFixed = false; // Randomize leaves the sequence as it is (tests)

private:
    X11World(Display* display, const Options& options, Window target, const RECT& area, bool underDaemon,
             X11Files folders);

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
    void RequestEnd();

    static X11World* s_current;

    Display* m_display;
    Options m_options;
    Window m_target; // the window to draw on when it is not the saver's own
    RECT m_area;
    std::vector<plat::MonitorInfo> m_monitors; // as last read, for telling news from no news
    int m_randrEventBase = -1;                 // -1: the server has no RandR
    bool m_underDaemon;
    HWND m_desktop;
    std::optional<soft::SoftSurface> m_desktopPicture;
    // The saver's pictures on the server, where its drawing runs there (null: in memory). It outlives the
    // windows, whose pixmaps it holds.
    std::unique_ptr<X11ServerPictures> m_server;
    std::map<HWND, std::unique_ptr<X11Window>> m_windows;
    int m_cursorCounter = 0;
    std::function<void()> m_endHandler;
    bool m_ending = false;
    // The last wait found data on the connection: the next event pump or wait reads it.
    bool m_connectionReadable = false;
    DWORD m_lastLook = 0; // when the connection was last waited on or looked at (tick count)
    // The serial of the first request not yet made when the connection was last read.
    unsigned long m_readBefore = 0;
    // The serial of the first request not yet made at the last flush.
    unsigned long m_flushedBefore = 0;
};

} // namespace x11
