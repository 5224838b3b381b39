// The windows of the simulated desktop: the desktop itself (whose client area is the screen), the taskbar
// and those of further displays, and the saver's windows, each with a client surface and its visibility
// and z-order state.
#pragma once

#include "SimSurface.h"
#include "platform/Platform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class SimWindows {
public:
    SimWindows(int screenWidth, int screenHeight);

    HWND Desktop() const { return m_desktop; }
    HWND Taskbar() const { return m_taskbar; }
    // A further display's taskbar ("Shell_SecondaryTrayWnd"), visible.
    HWND AddSecondaryTaskbar();
    // The primary taskbar first, then those of further displays.
    std::vector<HWND> Taskbars() const;
    // The desktop and the taskbars belong to the system: they stay.
    bool IsSystemWindow(HWND hWnd) const;

    // A hidden window with a screen-sized client area filled with the window-frame colour.
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title);
    void Destroy(HWND hWnd);
    bool Exists(HWND hWnd) const { return Find(hWnd) != nullptr; }
    // The first window of the class after `after` (0: from the first window), in the order the windows were
    // made; 0 when there is none or `after` is no window. A null title matches every title.
    HWND FindNextByClass(HWND after, const std::string& className, const char* title) const;
    // Every window that is topmost and not the system's own.
    std::vector<HWND> TopmostProgramWindows() const;

    bool IsVisible(HWND hWnd) const;
    void SetVisible(HWND hWnd, bool visible);
    bool IsTopmost(HWND hWnd) const;
    void SetTopmost(HWND hWnd, bool topmost);

    // What a DC of the window draws on; null for a hidden or destroyed window, which shows nothing.
    SimSurface* ClientSurface(HWND hWnd);
    plat::WindowEvents* EventsOf(HWND hWnd) const;

    HWND LastCreated() const { return m_lastCreated; }

private:
    struct Window {
        std::string className;
        std::wstring title;
        plat::WindowEvents* events;
        bool visible;
        bool topmost;
        SimSurface client;
    };

    HWND Add(Window window);
    const Window* Find(HWND hWnd) const;
    Window* Find(HWND hWnd);

    int m_screenWidth;
    int m_screenHeight;
    std::map<uintptr_t, Window> m_windows;
    HWND m_desktop = nullptr;
    HWND m_taskbar = nullptr;
    std::vector<HWND> m_secondaryTaskbars;
    HWND m_lastCreated = nullptr;
};

} // namespace sim
