// Everything the simulated system knows, in one place, so that sim::Reset can give each test a fresh world.
//
// Handles are plain numbers looked up in tables, never pointers to memory: a handle that was deleted,
// released or never made is simply not found, and the call fails as the system would fail it instead of
// touching freed memory. Numbers are not reused, not even across Reset, so a handle kept from an earlier
// world cannot alias a new object.
#pragma once

#include "Sim.h"
#include "SimSurface.h"

#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

struct SimBitmap {
    SimSurface surface;
    HDC selectedInto = nullptr; // the one memory DC that holds it; the stock bitmap is never marked
};

struct SimDc {
    bool memory = true;          // a memory DC, or a DC borrowed from a window with GetDC
    HBITMAP bitmap = nullptr;    // memory DC: the selected bitmap
    HWND window = nullptr;       // borrowed DC: the window it came from (the desktop window for the screen)
    COLORREF bkColor = 0xFFFFFF; // defaults of a fresh DC: white background, black text
    COLORREF textColor = 0x000000;
};

struct SimWindow {
    plat::WindowEvents* events = nullptr;
    std::string className;
    std::wstring title;
    bool visible = false;
    bool topmost = false;
    SimSurface surface; // the client area
};

struct SimTimer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    DWORD interval = 0;
    DWORD due = 0;
};

struct SimInput {
    enum class Kind { MouseMove, MouseDown, KeyDown };
    Kind kind = Kind::MouseMove;
    DWORD at = 0;
    int x = 0;
    int y = 0;
};

struct SimRegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct SimOpenKey {
    HKEY root = nullptr;
    std::string path; // lower case, as every registry name is compared
};

class SimWorld {
public:
    static constexpr DWORD kStartTick = 1000;
    static constexpr COLORREF kWindowFrameColor = RGB(100, 100, 100); // the system's colour 6
    static constexpr int kTwipsPerPixel = 15;

    // The one simulated system of the process.
    static SimWorld& Get();

    void Reset(int screenWidth, int screenHeight);

    // ---- Lookups: nullptr when the handle names nothing of that kind ----
    SimBitmap* FindBitmap(const void* handle);
    SimDc* FindDc(const void* handle);
    SimWindow* FindWindow(HWND hWnd);
    // What a DC draws on: nullptr when it shows nothing (a DC of a hidden or destroyed window).
    SimSurface* SurfaceOf(const SimDc& dc);
    bool IsStockBitmap(const void* handle) const { return handle == StockBitmap(); }
    HBITMAP StockBitmap() const;
    HWND DesktopWindow() const;
    HWND TaskbarWindow() const;

    // ---- Making objects ----
    HBITMAP AddBitmap(SimSurface surface);
    HDC AddDc(const SimDc& dc);
    HWND AddWindow(SimWindow window);
    HKEY AddOpenKey(const SimOpenKey& key);

    void Record(const std::string& name, std::vector<intptr_t> args, std::vector<std::wstring> texts = {});
    // Moves the clock; the time of day moves with it.
    void Advance(DWORD milliseconds);

    // ---- State, open to the sim:: and plat:: functions of this side ----
    int screenWidth = 0;
    int screenHeight = 0;

    // Looked up on every pixel a test reads, hence hashed; only the windows need an order (FindWindowA's).
    std::unordered_map<uintptr_t, SimBitmap> bitmaps; // the stock bitmap included
    std::unordered_map<uintptr_t, SimDc> dcs;
    std::map<uintptr_t, SimWindow>
        windows; // the desktop (whose surface is the screen) and the taskbar included
    HWND lastCreatedWindow = nullptr;

    std::vector<SimTimer> timers; // in the order they were set
    std::vector<SimInput> inputs; // in the order they were scheduled
    std::function<void()> doEventsHook;
    int doEventsCount = 0;
    int pollsSinceClockMoved = 0;

    DWORD tick = kStartTick;
    DWORD tickOfTimeOfDay = kStartTick; // the tick at which timeOfDay was true
    double timeOfDay = 12 * 3600.0;
    DWORD totalWaited = 0;
    std::mt19937 random;

    std::vector<Call> calls;
    int registryCallCount = 0;
    std::map<std::string, std::map<std::string, SimRegistryValue>> registry; // key "root\path" -> values
    std::map<uintptr_t, SimOpenKey> openKeys;

    DWORD platformId = VER_PLATFORM_WIN32_NT;
    bool versionCallFails = false;
    int cursorCounter = 0;
    BOOL verifyPasswordResult = TRUE;
    bool screenSaverRunning = false;
    std::function<void(const std::wstring&)> messageBoxHook;
    std::wstring commandLine;
    std::wstring executableFolder;
    bool anotherInstanceRunning = false;
    std::map<int, std::wstring> bitmapResources;

private:
    SimWorld() = default;

    uintptr_t m_nextGdiHandle = 0x00400000;
    uintptr_t m_nextWindowHandle = 0x00010020;
    uintptr_t m_nextKeyHandle = 0x00000100;
};

// The registry's own comparison: names and paths are not case-sensitive.
std::string LowerAscii(std::string text);
std::string RegistryKeyName(HKEY root, const std::string& path);

} // namespace sim
