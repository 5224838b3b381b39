// The monitors of the desktop and the process's DPI awareness. The DPI calls came with Windows 8.1 and 10
// (shcore, newer user32), so they are looked up when first needed, never linked: where they are missing
// the saver still runs, at the system DPI.
#include "platform/Drawing.h"
#include "platform/Windowing.h"

#include <algorithm>

namespace plat {

namespace {

const UINT kDefaultDpi = 96;
const int kMdtEffectiveDpi = 0;           // MONITOR_DPI_TYPE MDT_EFFECTIVE_DPI
const int kProcessPerMonitorDpiAware = 2; // PROCESS_DPI_AWARENESS PROCESS_PER_MONITOR_DPI_AWARE
const LONG_PTR kPerMonitorAwareV2 = -4;   // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2

template <typename Fn> Fn Lookup(const wchar_t* library, const char* name) {
    // A system library, loaded for the life of the process once anything of it is needed.
    HMODULE hLib = ::GetModuleHandleW(library);
    if (!hLib)
        hLib = ::LoadLibraryW(library);
    return hLib ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hLib, name))) : nullptr;
}

// What the screen's DC reports: the system DPI, which is every monitor's where there is no per-monitor one.
UINT SystemDpi() {
    HDC hScreen = ::GetDC(nullptr);
    const int dpi = hScreen ? ::GetDeviceCaps(hScreen, LOGPIXELSX) : 0;
    if (hScreen)
        ::ReleaseDC(nullptr, hScreen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT MonitorDpi(HMONITOR hMonitor) {
    typedef HRESULT(WINAPI * GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0, dpiY = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(hMonitor, kMdtEffectiveDpi, &dpiX, &dpiY)) && dpiX > 0)
        return dpiX;
    return SystemDpi();
}

BOOL CALLBACK AddMonitor(HMONITOR hMonitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(hMonitor, &info))
        reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(
            MonitorInfo{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0, MonitorDpi(hMonitor)});
    return TRUE;
}

} // namespace

std::vector<MonitorInfo> Monitors() {
    std::vector<MonitorInfo> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        // No answer: the primary screen is all there is.
        const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        monitors.push_back(MonitorInfo{screen, true, SystemDpi()});
    }
    std::stable_partition(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
    return monitors;
}

RECT VirtualScreenRect() {
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0)
        return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + width, top + height};
}

void MakeProcessDpiAware() {
    // Newest first; each fails harmlessly when the manifest has already set the awareness.
    typedef BOOL(WINAPI * SetContextFn)(HANDLE);
    typedef HRESULT(WINAPI * SetAwarenessFn)(int);
    typedef BOOL(WINAPI * SetAwareFn)();
    if (const auto setContext = Lookup<SetContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        if (setContext(reinterpret_cast<HANDLE>(kPerMonitorAwareV2)))
            return;
        if (::GetLastError() == ERROR_ACCESS_DENIED)
            return; // already set, by the manifest
    }
    if (const auto setAwareness = Lookup<SetAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness")) {
        setAwareness(kProcessPerMonitorDpiAware);
        return;
    }
    if (const auto setAware = Lookup<SetAwareFn>(L"user32.dll", "SetProcessDPIAware"))
        setAware();
}

} // namespace plat
