// The platform calls of the simulated side: each forwards to the part of the simulated world that serves it.
//
// The screen-saver services are recorded in sim::Calls before they act. `args` holds a call's numeric
// arguments in order, handles as numbers; a pointer to a number the call reads is recorded as that number
// on entry, and pure output pointers are left out. `texts` holds its text arguments in order, "" for none.
//
// clang-format off
//   RegOpenKeyExA          args: root, options, access                 texts: subKey
//   RegQueryValueExA       args: key, *size on entry                   texts: valueName
//   RegCloseKey            args: key
//   RegCreateKeyExA        args: root, options, access                 texts: subKey
//   RegSetValueExA         args: key, type, size                       texts: valueName
//   GetVersionExA          args: dwOSVersionInfoSize on entry (-1 for no record)
//   ShowCursor             args: show
//   SystemParametersInfoA  args: action, param, *pvParam on entry (0 for none), winIni
//   FindWindowA            args: none                                  texts: className, windowName
//   FindWindowExA          args: hParent, hChildAfter                  texts: className, windowName
//   SetWindowPos           args: hWnd, insertAfter, x, y, cx, cy, flags
//   VerifyScreenSavePwd    args: hWnd
//   PwdChangePasswordA     args: hParent, reserved1, reserved2         texts: provider
//   ShellExecuteA          args: hWnd, showCommand                     texts: operation, file, parameters, directory
//   MessageBoxW            args: hWnd, style                           texts: text, caption
// clang-format on
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"

#include "SimFiles.h"
#include "SimWorld.h"
#include "platform/soft/SoftBitmapFiles.h"

using sim::SimWorld;

namespace {

const INT_PTR kShellExecuteSucceeded = 42; // any value above 32 means success

SimWorld& World() {
    return SimWorld::Get();
}

intptr_t Number(const void* handle) {
    return reinterpret_cast<intptr_t>(handle);
}

std::wstring Text(const char* text) {
    // The saver passes ASCII; other bytes are kept one to one (Latin-1), which is enough for a record.
    std::wstring out;
    for (const char* c = text; c && *c; ++c)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return out;
}

} // namespace

namespace plat {

// ---- Drawing (the calls on device contexts and bitmaps are in platform/soft/SoftDrawing.cpp) -------------

HWND GetDesktopWindow() {
    return World().windows.Desktop();
}

HBITMAP LoadBitmapFile(const std::wstring& path) {
    // A copy: the hook may replace itself.
    const std::function<void(const std::wstring&)> hook = World().system.fileReadHook;
    if (hook)
        hook(path);
    std::optional<soft::SoftSurface> surface = soft::SoftBitmapFiles::Load(sim::SimFiles::Resolve(path));
    return surface ? World().gdi.AddBitmap(std::move(*surface)) : nullptr;
}

HBITMAP LoadBitmapResource(int resourceId) {
    const auto& resources = World().system.bitmapResources;
    const auto it = resources.find(resourceId);
    return it == resources.end() ? nullptr : LoadBitmapFile(it->second);
}

bool SaveBitmapFile(HDC hDC, int width, int height, const std::wstring& path) {
    const std::optional<soft::SoftSurface> picture =
        soft::SoftBitmapFiles::Picture(World().gdi.SurfaceOf(hDC), width, height);
    if (!picture || !sim::SimFiles::Write(path, soft::SoftBitmapFiles::Encode(*picture)))
        return false;
    World().system.NoteWrittenFile(sim::SimFiles::Resolve(path));
    return true;
}

// ---- Screen-saver services -----------------------------------------------------------------------------

LONG RegOpenKeyExA(HKEY hRoot, const char* subKey, DWORD options, REGSAM access, HKEY* result) {
    SimWorld& world = World();
    world.system.CountRegistryCall();
    world.system.Record("RegOpenKeyExA", {Number(hRoot), options, access}, {Text(subKey)});
    return world.registry.OpenKey(hRoot, subKey, result);
}

LONG RegQueryValueExA(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size) {
    SimWorld& world = World();
    world.system.CountRegistryCall();
    world.system.Record("RegQueryValueExA", {Number(hKey), size ? static_cast<intptr_t>(*size) : -1},
                        {Text(valueName)});
    return world.registry.QueryValue(hKey, valueName, reserved, type, data, size);
}

LONG RegCloseKey(HKEY hKey) {
    SimWorld& world = World();
    world.system.CountRegistryCall();
    world.system.Record("RegCloseKey", {Number(hKey)});
    return world.registry.CloseKey(hKey);
}

LONG RegCreateKeyExA(HKEY hRoot, const char* subKey, DWORD, char*, DWORD options, REGSAM access, void*,
                     HKEY* result, DWORD* disposition) {
    SimWorld& world = World();
    world.system.CountRegistryCall();
    world.system.Record("RegCreateKeyExA", {Number(hRoot), options, access}, {Text(subKey)});
    return world.registry.CreateKey(hRoot, subKey, result, disposition);
}

LONG RegSetValueExA(HKEY hKey, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    SimWorld& world = World();
    world.system.CountRegistryCall();
    world.system.Record("RegSetValueExA", {Number(hKey), type, size}, {Text(valueName)});
    return world.registry.SetValue(hKey, valueName, type, data, size);
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    World().system.Record("GetVersionExA", {info ? static_cast<intptr_t>(info->dwOSVersionInfoSize) : -1});
    return World().system.GetVersion(info);
}

int ShowCursor(BOOL show) {
    World().system.Record("ShowCursor", {show});
    return World().system.ShowCursor(show);
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) {
    sim::SimSystem& system = World().system;
    system.Record("SystemParametersInfoA",
                  {action, param, pvParam ? static_cast<intptr_t>(*static_cast<UINT*>(pvParam)) : 0, winIni});
    if (action != SPI_SCREENSAVERRUNNING)
        return FALSE;
    if (pvParam)
        *static_cast<BOOL*>(pvParam) = system.screenSaverRunning ? TRUE : FALSE;
    system.screenSaverRunning = param != 0;
    return TRUE;
}

HWND FindWindowA(const char* className, const char* windowName) {
    World().system.Record("FindWindowA", {}, {Text(className), Text(windowName)});
    return className ? World().windows.FindNextByClass(nullptr, className, windowName) : nullptr;
}

HWND FindWindowExA(HWND hParent, HWND hChildAfter, const char* className, const char* windowName) {
    SimWorld& world = World();
    world.system.Record("FindWindowExA", {Number(hParent), Number(hChildAfter)},
                        {Text(className), Text(windowName)});
    // Every window here is top-level: a child of the desktop.
    if ((hParent && hParent != world.windows.Desktop()) || !className)
        return nullptr;
    return world.windows.FindNextByClass(hChildAfter, className, windowName);
}

BOOL SetWindowPos(HWND hWnd, HWND hInsertAfter, int x, int y, int cx, int cy, UINT flags) {
    SimWorld& world = World();
    world.system.Record("SetWindowPos", {Number(hWnd), Number(hInsertAfter), x, y, cx, cy, flags});
    if (!world.windows.Exists(hWnd))
        return FALSE;
    if (!(flags & SWP_NOZORDER) && (hInsertAfter == HWND_TOPMOST || hInsertAfter == HWND_NOTOPMOST))
        world.windows.SetTopmost(hWnd, hInsertAfter == HWND_TOPMOST);
    if (flags & SWP_SHOWWINDOW)
        world.windows.SetVisible(hWnd, true);
    else if (flags & SWP_HIDEWINDOW)
        world.windows.SetVisible(hWnd, false);
    // Showing or hiding neither moves nor sizes; this model moves and sizes together or not at all.
    else if (!(flags & (SWP_NOMOVE | SWP_NOSIZE)))
        world.windows.Move(hWnd, x, y, cx, cy);
    return TRUE;
}

BOOL VerifyScreenSavePwd(HWND hWnd) {
    World().system.Record("VerifyScreenSavePwd", {Number(hWnd)});
    // A copy: the dialog is modal, and the hook may change the world, hooks included, while it is open.
    const std::function<void()> hook = World().system.passwordDialogHook;
    if (hook)
        hook();
    return World().system.verifyPasswordResult;
}

void PwdChangePasswordA(const char* provider, HWND hParent, DWORD reserved1, DWORD reserved2) {
    World().system.Record("PwdChangePasswordA", {Number(hParent), reserved1, reserved2}, {Text(provider)});
}

INT_PTR ShellExecuteA(HWND hWnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int showCommand) {
    World().system.Record("ShellExecuteA", {Number(hWnd), showCommand},
                          {Text(operation), Text(file), Text(parameters), Text(directory)});
    return kShellExecuteSucceeded;
}

int MessageBoxW(HWND hWnd, const std::wstring& text, const std::wstring& caption, UINT style) {
    World().system.Record("MessageBoxW", {Number(hWnd), style}, {text, caption});
    // A copy: the box is modal, and the hook may change the world, hooks included, while it is open.
    const std::function<void(const std::wstring&)> hook = World().system.messageBoxHook;
    if (hook)
        hook(text);
    return IDOK;
}

// ---- Process, files, time ------------------------------------------------------------------------------

std::wstring CommandLineArguments() {
    return World().system.commandLine;
}
std::wstring ExecutableFolder() {
    return World().system.executableFolder;
}
bool AnotherInstanceRunning() {
    return World().system.anotherInstanceRunning;
}
std::wstring FindFirstFileName(const std::wstring& path) {
    return sim::SimFiles::FindFirstFileName(path);
}
bool DeleteFileW(const std::wstring& path) {
    return sim::SimFiles::Delete(path);
}
void ExitProcess(UINT exitCode) {
    sim::SimSystem& system = World().system;
    if (!system.processEnd)
        system.processEnd = World().StateAtEnd(exitCode);
    throw sim::ProcessExit{exitCode};
}

DWORD GetTickCount() {
    return World().clock.Tick();
}
double TimeOfDaySeconds() {
    return World().clock.TimeOfDaySeconds();
}
double Rnd() {
    return World().clock.Next();
}
void Randomize() {
    World().clock.SeedFromClock();
}
void FixRandomSequence(uint32_t seed) {
    World().clock.FixSequence(seed);
}

int ScreenWidth() {
    return World().ScreenWidth();
}
int ScreenHeight() {
    return World().ScreenHeight();
}
int TwipsPerPixelX() {
    return 15;
}
int TwipsPerPixelY() {
    return 15;
}

std::vector<MonitorInfo> Monitors() {
    return World().windows.Monitors();
}
RECT VirtualScreenRect() {
    return World().windows.VirtualScreen();
}
void MakeProcessDpiAware() {} // the simulated system has nothing to scale

// ---- Windows and events --------------------------------------------------------------------------------

HWND CreateSaverWindow(WindowEvents* events, const std::wstring& title) {
    return World().windows.CreateSaverWindow(events, title);
}
void ShowWindow(HWND hWnd) {
    World().windows.SetVisible(hWnd, true);
}
void UpdateWindow(HWND) {}   // what is drawn into a simulated window is there at once
void TakeForeground(HWND) {} // input reaches every simulated window alike
void DestroyWindow(HWND hWnd) {
    if (World().windows.IsSystemWindow(hWnd))
        return;
    World().events.KillTimersOf(hWnd);
    World().windows.Destroy(hWnd);
}
BOOL IsWindow(HWND hWnd) {
    return World().windows.Exists(hWnd) ? TRUE : FALSE;
}
BOOL GetClientRect(HWND hWnd, RECT* rect) {
    if (!rect || !World().windows.Exists(hWnd))
        return FALSE;
    const RECT frame = World().windows.WindowRect(hWnd);
    *rect = RECT{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    return TRUE;
}
HWND WindowFromNumber(int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}
void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    World().events.SetTimer(hWnd, id, milliseconds);
}
void KillTimer(HWND hWnd, UINT_PTR id) {
    World().events.KillTimer(hWnd, id);
}
void DoEvents() {
    World().events.DoEvents();
}
bool WaitForEvents(DWORD milliseconds) {
    return World().events.WaitForEvents(milliseconds);
}

} // namespace plat

namespace soft {

SoftGdi& CurrentGdi() {
    return World().gdi;
}

} // namespace soft
