// The windows of the simulated desktop: the desktop itself (whose client area is the virtual screen, every
// monitor), the taskbar and those of further displays, and the saver's windows, each with a client surface
// and its visibility and z-order state. The monitors live here too, since the desktop's surface follows them.
#pragma once

#include "platform/Windowing.h"
#include "platform/soft/SoftWindowSurfaces.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class SimWindows final : public soft::SoftWindowSurfaces {
public:
    // One primary monitor of the given size at 96 DPI.
    SimWindows(int screenWidth, int screenHeight);

    HWND Desktop() const override { return m_desktop; }
    HWND Taskbar() const { return m_taskbar; }
    // A further display's taskbar ("Shell_SecondaryTrayWnd"), visible.
    HWND AddSecondaryTaskbar();
    // The primary taskbar first, then those of further displays.
    std::vector<HWND> Taskbars() const;
    // The desktop and the taskbars belong to the system: they stay.
    bool IsSystemWindow(HWND hWnd) const;

    // A new layout, primary first. The desktop's surface becomes the new virtual screen, black; the other
    // windows keep their places and sizes, as the system leaves them.
    void SetMonitors(std::vector<plat::MonitorInfo> monitors);
    const std::vector<plat::MonitorInfo>& Monitors() const { return m_monitors; }
    RECT VirtualScreen() const { return m_virtualScreen; }
    const plat::MonitorInfo& Primary() const { return m_monitors.front(); }
    // Where (0, 0) of the window's DC lies on its client surface, less: the desktop's DCs count from the
    // primary monitor's corner, every other window's from its own corner.
    int OriginX(HWND hWnd) const override { return hWnd == m_desktop ? m_virtualScreen.left : 0; }
    int OriginY(HWND hWnd) const override { return hWnd == m_desktop ? m_virtualScreen.top : 0; }

    // A hidden window over the whole virtual screen, its client area filled with the window-frame colour.
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title);
    // A saver window moved and sized anew: its client area is repainted in the window-frame colour.
    void Move(HWND hWnd, int x, int y, int width, int height);
    void Destroy(HWND hWnd);
    bool Exists(HWND hWnd) const override { return Find(hWnd) != nullptr; }
    // The first window of the class after `after` (0: from the first window), in the order the windows were
    // made; 0 when there is none or `after` is no window. A null title matches every title.
    HWND FindNextByClass(HWND after, const std::string& className, const char* title) const;
    // Every window that is topmost and not the system's own.
    std::vector<HWND> TopmostProgramWindows() const;

    bool IsVisible(HWND hWnd) const;
    void SetVisible(HWND hWnd, bool visible);
    bool IsTopmost(HWND hWnd) const;
    RECT WindowRect(HWND hWnd) const; // all 0 for no window
    void SetTopmost(HWND hWnd, bool topmost);

    // What a DC of the window draws on; null for a hidden or destroyed window, which shows nothing.
    soft::SoftSurface* ClientSurface(HWND hWnd) override;
    plat::WindowEvents* EventsOf(HWND hWnd) const;
    // The windows that report to an owner, in the order they were made.
    std::vector<HWND> WindowsWithOwners() const;

    HWND LastCreated() const { return m_lastCreated; }
    std::vector<HWND> All() const; // in the order they were made

private:
    struct Window {
        std::string className;
        std::wstring title;
        plat::WindowEvents* events;
        bool visible;
        bool topmost;
        soft::SoftSurface client;
        RECT rect; // on the virtual screen
    };

    HWND Add(Window window);
    const Window* Find(HWND hWnd) const;
    Window* Find(HWND hWnd);

    std::vector<plat::MonitorInfo> m_monitors;
    RECT m_virtualScreen = {};
    std::map<uintptr_t, Window> m_windows;
    HWND m_desktop = nullptr;
    HWND m_taskbar = nullptr;
    std::vector<HWND> m_secondaryTaskbars;
    HWND m_lastCreated = nullptr;
};

} // namespace sim
