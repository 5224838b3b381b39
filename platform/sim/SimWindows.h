// The windows of the simulated desktop: the desktop itself (whose client area is the screen), the taskbar,
// and the saver's windows, each with a client surface and its visibility and z-order state.
#pragma once

#include "platform/Platform.h"
#include "platform/soft/SoftWindowSurfaces.h"

#include <cstdint>
#include <map>
#include <string>

namespace sim {

class SimWindows final : public soft::SoftWindowSurfaces {
public:
    SimWindows(int screenWidth, int screenHeight);

    HWND Desktop() const override { return m_desktop; }
    HWND Taskbar() const { return m_taskbar; }

    // A hidden window with a screen-sized client area filled with the window-frame colour.
    HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title);
    // Desktop and taskbar belong to the system and stay.
    void Destroy(HWND hWnd);
    bool Exists(HWND hWnd) const override { return Find(hWnd) != nullptr; }
    HWND FindByClass(const std::string& className, const char* title) const;

    bool IsVisible(HWND hWnd) const;
    void SetVisible(HWND hWnd, bool visible);
    bool IsTopmost(HWND hWnd) const;
    void SetTopmost(HWND hWnd, bool topmost);

    // What a DC of the window draws on; null for a hidden or destroyed window, which shows nothing.
    soft::SoftSurface* ClientSurface(HWND hWnd) override;
    plat::WindowEvents* EventsOf(HWND hWnd) const;

    HWND LastCreated() const { return m_lastCreated; }

private:
    struct Window {
        std::string className;
        std::wstring title;
        plat::WindowEvents* events;
        bool visible;
        bool topmost;
        soft::SoftSurface client;
    };

    HWND Add(Window window);
    const Window* Find(HWND hWnd) const;
    Window* Find(HWND hWnd);

    int m_screenWidth;
    int m_screenHeight;
    std::map<uintptr_t, Window> m_windows;
    HWND m_desktop = nullptr;
    HWND m_taskbar = nullptr;
    HWND m_lastCreated = nullptr;
};

} // namespace sim
