// What the Linux program's platform calls reach: one display system (X11, or a Wayland compositor) with the
// saver's windows on it, and what every display system shares: the drawing in software (SoftGdi), the
// saver's files, the window timers, the random numbers, the cursor's display counter and the handler of a
// request to end. Each display system derives from it and answers for its windows, its monitors and its
// events; the plat:: calls of the program (LinuxPlatform.cpp) forward to the running one. One world runs at
// a time, from Install to Stop.
#pragma once

#include "LinuxFiles.h"

#include "platform/Windowing.h"
#include "platform/soft/SoftGdi.h"
#include "platform/soft/SoftTimers.h"
#include "platform/soft/SoftWindowSurfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace lnx {

class LinuxWorld : public soft::SoftWindowSurfaces {
public:
    // The running world; the program ends with a message when there is none.
    static LinuxWorld& Get();
    static LinuxWorld* Current() { return s_current.get(); }
    // The world runs from now on: the platform calls reach it. A world already running is ended first.
    static void Install(std::unique_ptr<LinuxWorld> world);
    // Ends the running world, freeing everything it holds on its display; nothing when none runs.
    static void Stop();
    // Like the system's handles: multiples of four, never given out twice in the process.
    static uintptr_t NewHandle();

    virtual ~LinuxWorld();
    LinuxWorld(const LinuxWorld&) = delete;
    LinuxWorld& operator=(const LinuxWorld&) = delete;

    soft::SoftGdi& Gdi() { return m_gdi; }
    const LinuxFiles& Files() const { return m_files; }
    LinuxFiles& Files() { return m_files; }
    soft::SoftTimers& Timers() { return m_timers; }

    // Uniform in [0, 1).
    double Rnd();
    // Seeds the random numbers from the clock, unless the sequence is fixed.
    void Randomize();
    // Seeds the random numbers and keeps Randomize from seeding them again, so that a run can be repeated.
    void FixRandomSequence(uint32_t seed);

    // The cursor's display counter goes up (show) or down by one; the cursor is hidden over the saver's
    // windows while it is below 0.
    int ShowCursor(BOOL show);
    // What a request to end from outside (a signal, the window closed or gone) runs; by default the
    // program ends at once with exit code 0.
    void OnEndRequest(std::function<void()> handler) { m_endHandler = std::move(handler); }

    // ---- What each display system answers ----

    // The rectangle the saver covers, in the display system's coordinates: the virtual screen.
    virtual RECT Area() const = 0;
    // The monitors within the area, the primary one first.
    virtual std::vector<plat::MonitorInfo> Monitors() = 0;
    // The saver's window over the area, hidden until ShowWindow; 0 on failure.
    virtual HWND CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) = 0;
    virtual bool IsSaverWindow(HWND hWnd) const = 0;
    virtual bool HasWindows() const = 0;
    virtual void ShowWindow(HWND hWnd) = 0;
    // The window covers the rectangle (the display system's coordinates) from now on. False for no window
    // or an empty rectangle.
    virtual bool PlaceWindow(HWND hWnd, const RECT& rect) = 0;
    // Kills the window's timers, then the window.
    void DestroyWindow(HWND hWnd);
    // Shows what was drawn since the last call.
    virtual void Present() = 0;
    // Handles every event pending now (timers and requests to end included), then returns.
    virtual void DoEvents() = 0;
    // Blocks until an event may be waiting or the time has passed, without handling it; see
    // plat::WaitForEvents.
    virtual bool WaitForEvents(DWORD milliseconds) = 0;

protected:
    explicit LinuxWorld(LinuxFiles files);

    virtual void DestroySaverWindow(HWND hWnd) = 0;
    virtual void SetCursorHidden(bool hidden) = 0;
    // The owner of a saver window's events; null for no such window.
    virtual plat::WindowEvents* EventsOf(HWND hWnd) const = 0;

    bool CursorHidden() const { return m_cursorCounter < 0; }
    // Every timer due now fires, earliest first, at its window's owner.
    void FireDueTimers();
    // Runs the end handler; a request while one runs does nothing.
    void RequestEnd();

private:
    static std::unique_ptr<LinuxWorld> s_current;

    soft::SoftGdi m_gdi;
    LinuxFiles m_files;
    soft::SoftTimers m_timers;
    std::mt19937 m_random;
    bool m_randomFixed = false;
    int m_cursorCounter = 0;
    std::function<void()> m_endHandler;
    bool m_ending = false;
};

} // namespace lnx
