// The platform calls of the Linux program, whatever display system it runs on: drawing in software on the
// window's surface (shown by the event pump), the monotonic clock, the monitors of the running display
// system, and messages on standard error. The Windows screen-saver services (registry, version, saver state,
// taskbars, passwords) have no part here: the Linux program starts the saver itself, and the screen's
// locking and its password belong to the desktop.
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"

#include "LinuxClock.h"
#include "LinuxWorld.h"

#include "platform/soft/SoftBitmapFiles.h"
#include "platform/soft/SoftText.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

using lnx::LinuxWorld;

namespace {

const INT_PTR kShellExecuteSucceeded = 42; // any value above 32 means success
const INT_PTR kShellExecuteFileNotFound = 2;

LinuxWorld& World() {
    return LinuxWorld::Get();
}

} // namespace

namespace plat {

// ---- Drawing (the calls on device contexts and bitmaps are in platform/soft/SoftDrawing.cpp) -------------

HWND GetDesktopWindow() {
    return World().Desktop();
}

HBITMAP LoadBitmapFile(const std::wstring& path) {
    LinuxWorld& world = World();
    if (const soft::SoftSurface* kept = world.Files().Kept(path)) {
        // A saved picture is the desktop's: where the drawing runs on a display server, it lives there
        // alone.
        const HBITMAP hBitmap = world.Gdi().AddBitmap(*kept);
        world.Gdi().KeepOnServerOnly(hBitmap);
        return hBitmap;
    }
    std::optional<soft::SoftSurface> surface = soft::SoftBitmapFiles::Load(world.Files().NativePath(path));
    return surface ? world.Gdi().AddBitmap(std::move(*surface)) : nullptr;
}

HBITMAP LoadBitmapResource(int) {
    return nullptr; // the Linux program has no resources: no preview and no about dialog use them here
}

bool SaveBitmapFile(HDC hDC, int width, int height, const std::wstring& path) {
    LinuxWorld& world = World();
    std::optional<soft::SoftSurface> picture =
        soft::SoftBitmapFiles::Picture(world.Gdi().SurfaceOf(hDC), width, height);
    if (!picture)
        return false;
    world.Files().Keep(path, std::move(*picture));
    return true;
}

// ---- Windows and input ------------------------------------------------------------------------------

int ShowCursor(BOOL show) {
    return World().ShowCursor(show);
}
// Only the place and size count: a window of the saver's own lies over everything already.
BOOL SetWindowPos(HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!World().IsSaverWindow(hWnd))
        return FALSE;
    if (flags & SWP_NOSIZE)
        return TRUE;
    if (flags & SWP_NOMOVE) {
        x = World().Area().left;
        y = World().Area().top;
    }
    return World().PlaceWindow(hWnd, RECT{x, y, x + cx, y + cy}) ? TRUE : FALSE;
}

INT_PTR ShellExecuteA(HWND, const char*, const char* file, const char*, const char*, int) {
    if (!file)
        return kShellExecuteFileNotFound;
    char program[] = "xdg-open";
    std::string target = file;
    char* argv[] = {program, &target[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return kShellExecuteFileNotFound;
    return kShellExecuteSucceeded; // xdg-open goes on by itself; its end is not waited for
}

// A message is a line on standard error: nobody may be there to press OK.
int MessageBoxW(HWND, const std::wstring& text, const std::wstring& caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", soft::Utf8FromWide(caption).c_str(), soft::Utf8FromWide(text).c_str());
    return IDOK;
}

// ---- Process, files, time ------------------------------------------------------------------------------

std::wstring CommandLineArguments() {
    return std::wstring(); // the Linux entry point reads its own options; the host runs the saver
}
std::wstring ExecutableFolder() {
    return lnx::LinuxFiles::Wide(World().Files().ExecutableFolder());
}
bool AnotherInstanceRunning() {
    return false; // XScreenSaver runs one saver per monitor at once
}
std::wstring FindFirstFileName(const std::wstring& path) {
    return World().Files().FindFirstFileName(path);
}
bool DeleteFileW(const std::wstring& path) {
    return World().Files().Forget(path); // only what the saver kept; installed files stay
}
void ExitProcess(UINT exitCode) {
    lnx::LinuxWorld::Stop();
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(exitCode));
}

DWORD GetTickCount() {
    return lnx::LinuxClock::Now();
}
double TimeOfDaySeconds() {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}
double Rnd() {
    return World().Rnd();
}
void Randomize() {
    World().Randomize();
}
void FixRandomSequence(uint32_t seed) {
    World().FixRandomSequence(seed);
}

std::vector<MonitorInfo> Monitors() {
    return World().Monitors();
}
RECT VirtualScreenRect() {
    return World().Area();
}
// No per-process scaling: every size is in the display's pixels already.
void MakeProcessDpiAware() {}
int ScreenWidth() {
    const RECT area = World().Area();
    return area.right - area.left;
}
int ScreenHeight() {
    const RECT area = World().Area();
    return area.bottom - area.top;
}
int TwipsPerPixelX() {
    return 15;
}
int TwipsPerPixelY() {
    return 15;
}

// ---- Windows and events --------------------------------------------------------------------------------

HWND CreateSaverWindow(WindowEvents* events, const std::wstring& title) {
    return World().CreateSaverWindow(events, title);
}
void ShowWindow(HWND hWnd) {
    World().ShowWindow(hWnd);
}
void UpdateWindow(HWND) {
    World().Present();
}
void DestroyWindow(HWND hWnd) {
    World().DestroyWindow(hWnd);
}
void TakeForeground(HWND) {} // the window already has every input it asked for
BOOL IsWindow(HWND hWnd) {
    return hWnd && World().Exists(hWnd) ? TRUE : FALSE;
}
// The program's one window covers its whole area.
BOOL GetClientRect(HWND hWnd, RECT* rect) {
    if (!rect || !IsWindow(hWnd))
        return FALSE;
    *rect = RECT{0, 0, ScreenWidth(), ScreenHeight()};
    return TRUE;
}
HWND WindowFromNumber(int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}
void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    if (World().IsSaverWindow(hWnd))
        World().Timers().Set(hWnd, id, milliseconds, lnx::LinuxClock::Now());
}
void KillTimer(HWND hWnd, UINT_PTR id) {
    World().Timers().Kill(hWnd, id);
}
void DoEvents() {
    World().DoEvents();
}
bool WaitForEvents(DWORD milliseconds) {
    return World().WaitForEvents(milliseconds);
}
void RunMessageLoop() {
    // Lives while a window of the saver does (a saver window whose frame loop ended keeps its last frame).
    const DWORD kLongWait = 1000;
    for (;;) {
        LinuxWorld* world = LinuxWorld::Current();
        if (!world || !world->HasWindows())
            return;
        world->WaitForEvents(kLongWait);
        world->DoEvents();
    }
}

} // namespace plat

namespace soft {

SoftGdi& CurrentGdi() {
    return World().Gdi();
}

} // namespace soft
