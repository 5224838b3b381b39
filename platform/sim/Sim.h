// Control of the simulated system, for tests: set up the world the code under test will see, drive its
// clock and input, and read back what it did. Only the native test build links this side.
#pragma once

#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Thrown by plat::ExitProcess once it has recorded what the process leaves behind (StateAtExit): the
// simulated process ends, the test goes on. A real process ends at once, but this one unwinds, and what
// runs while it does (destructors above all) would never run: tests judge a way out by StateAtExit, not by
// the world after the unwinding. Code under test lets it pass (no catch (...) on a way to ExitProcess).
struct ProcessExit {
    UINT code;
};

// What the simulated process left behind at the moment it ended.
struct ProcessEnd {
    UINT code = 0;
    DWORD tick = 0; // when it ended
    int cursorCounter = 0;
    bool screenSaverRunning = false;
    std::vector<HWND> hiddenTaskbars;   // taskbars (the primary one and the further ones) not visible
    std::vector<HWND> topmostWindows;   // windows of the program still topmost
    std::vector<std::string> filesLeft; // files the process wrote that still existed (paths of this machine)
    int liveGdiObjects = 0;
    int borrowedDCs = 0;
};
// Nothing until the process ends; the first end counts.
const std::optional<ProcessEnd>& StateAtExit();

// A fresh world: no GDI objects, windows, timers, registry values or recorded calls; one primary monitor of
// the given size at 96 DPI, filled with black; tick 1000, time of day 12:00:00; random seed 1; platform NT;
// cursor counter 0; a taskbar window that is visible and no further ones; no other instance running; empty
// command line; the process running.
void Reset(int screenWidth = 64, int screenHeight = 48);

// ---- Monitors ----
// A new layout of monitors (rectangles in virtual-screen coordinates, the primary one at (0, 0)). The
// desktop becomes the new virtual screen, black; windows keep their places; every window hears of the
// change at the next event pump. Set before the code under test makes its windows, it is simply the layout
// the code finds. The screen size (plat::ScreenWidth, ScreenHeight) is the primary monitor's.
void SetMonitors(const std::vector<plat::MonitorInfo>& monitors);
RECT WindowRect(HWND hWnd); // on the virtual screen; all 0 for no window

// ---- Recorded calls ----
// Every screen-saver service of the platform layer is recorded with its arguments as numbers (handles, flags)
// and its text arguments, in call order.
struct Call {
    std::string name;                // "ShowCursor", "SetWindowPos", "MessageBoxW", ...
    std::vector<intptr_t> args;      // numeric arguments in order (handles as numbers)
    std::vector<std::wstring> texts; // text arguments in order
};
const std::vector<Call>& Calls();
std::vector<Call> CallsNamed(const std::string& name);
void ClearCalls();

// ---- System settings ----
void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<BYTE>& data);
int RegistryCallCount(); // RegOpenKeyExA + RegQueryValueExA + RegCloseKey calls so far
int OpenRegistryKeys();  // keys opened and not yet closed
// A value as the program left it (or a test set it); false when there is none.
bool RegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD& type,
                   std::vector<BYTE>& data);
bool RegistryKeyExists(HKEY root, const std::string& keyPath);
void SetPlatformId(DWORD platformId, bool versionCallFails = false);
int CursorCounter();
void SetVerifyPasswordResult(BOOL result); // default TRUE
void SetCommandLine(const std::wstring& arguments);
void SetExecutableFolder(const std::wstring& folder); // a real folder of this machine
void SetAnotherInstanceRunning(bool running);
HWND TaskbarWindow();
// A taskbar of a further display ("Shell_SecondaryTrayWnd"), visible.
HWND AddSecondaryTaskbar();
std::vector<HWND> Taskbars(); // the primary one first
bool IsVisible(HWND hWnd);
bool IsTopmost(HWND hWnd);
bool ScreenSaverRunning(); // SPI_SCREENSAVERRUNNING state
// Called while a message box is open (it is modal), with its text; default: nothing. The box returns IDOK.
void OnMessageBox(std::function<void(const std::wstring& text)> hook);
// Called while the password dialog is open (it is modal and handles messages, as the system's does); the
// dialog then answers with the result of SetVerifyPasswordResult as it stands. Default: nothing.
void OnPasswordDialog(std::function<void()> hook);

// ---- Clock, random numbers, input ----
DWORD Tick();
void SetTick(DWORD tick);
void SetTimeOfDay(double seconds);
void SeedRandom(uint32_t seed);
// The next random number (Rnd) is this value, in [0, 1), once; a test picks a random choice with it.
void SetNextRandom(double value);
void ScheduleMouseMove(DWORD atTick, int x, int y); // to the window that was created last
void ScheduleMouseDown(DWORD atTick);
void ScheduleKeyDown(DWORD atTick);
// The displays go off (or on) at that tick: every window with an owner hears of it, hidden ones too.
void ScheduleDisplayPower(DWORD atTick, bool on);
// Another program asks the window created last to close (WM_CLOSE), shown or not.
void ScheduleClose(DWORD atTick);
// The user's session ends (WM_ENDSESSION to the window created last).
void ScheduleEndSession(DWORD atTick);
// Called at every plat::DoEvents, before it delivers anything (a frame ends with one DoEvents).
void OnDoEvents(std::function<void()> hook);
int DoEventsCount();
int TimerEventCount();           // timer events handed to windows so far
DWORD TotalWaitedMilliseconds(); // time spent in plat::WaitForEvents

// ---- Windows and surfaces ----
HWND LastCreatedWindow();
int LiveGdiObjects();              // bitmaps and memory DCs not yet deleted
int BorrowedDCs();                 // GetDC calls not yet matched by ReleaseDC
int BitsPerPixel(HBITMAP hBitmap); // 1 or 32; 0 for no bitmap
HBITMAP SelectedBitmap(HDC hDC);
// Whether the two DCs draw on surfaces of one size holding the same pixels: whole surfaces compared at
// once, fast enough for every frame of a long run. False when either DC has no surface.
bool SamePixels(HDC hA, HDC hB);
// plat::GetPixel over a rectangle of the DC, top row first, in one call: CLR_INVALID where it shows nothing.
std::vector<COLORREF> ReadPixels(HDC hDC, int x, int y, int width, int height);
// Registers a bitmap resource for plat::LoadBitmapResource (a copy of the file is loaded at each call).
void SetBitmapResource(int resourceId, const std::wstring& bmpPath);
// Called with the path before the program reads a bitmap file; it may throw, as a failing read might.
void OnFileRead(std::function<void(const std::wstring& path)> hook);

} // namespace sim
