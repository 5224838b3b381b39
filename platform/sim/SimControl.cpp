// The tests' side of the simulated system: set the world up, drive it, read it back.
#include "Sim.h"

#include "SimWorld.h"
#include "platform/Windowing.h"

#include <cstring>

namespace sim {

namespace {

// Shares one SimWorld::Get with the plat functions, so what a test sets through it is what the
// code under test meets.
SimWorld& World() {
    return SimWorld::Get();
}

} // namespace

void Reset(int screenWidth, int screenHeight) {
    SimWorld::Reset(screenWidth, screenHeight);
}

const std::optional<ProcessEnd>& StateAtExit() {
    return World().system.processEnd;
}

// ---- Monitors ----

void SetMonitors(const std::vector<plat::MonitorInfo>& monitors) {
    // The layout goes in before the notice, so a window that handles OnDisplayChange already finds
    // the new monitors. Until DoEvents delivers the notice, WaitForEvents returns true at once and
    // no time passes.
    World().windows.SetMonitors(monitors);
    World().events.NotifyDisplayChange();
}

RECT WindowRect(HWND hWnd) {
    return World().windows.WindowRect(hWnd);
}

// ---- Recorded calls ----

const std::vector<Call>& Calls() {
    return World().system.Calls();
}

// Returns copies in call order, which outlive a later ClearCalls; Calls hands out a reference
// instead. The name must match exactly, and no match gives an empty list.
std::vector<Call> CallsNamed(const std::string& name) {
    std::vector<Call> named;
    for (const Call& call : World().system.Calls())
        if (call.name == name)
            named.push_back(call);
    return named;
}

void ClearCalls() {
    World().system.ClearCalls();
}

// ---- System settings ----

void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<BYTE>& data) {
    World().registry.SetValue(root, keyPath, valueName, type, data);
}

int RegistryCallCount() {
    return World().system.RegistryCallCount();
}
int OpenRegistryKeys() {
    return World().registry.OpenKeys();
}
bool RegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD& type,
                   std::vector<BYTE>& data) {
    return World().registry.StoredValue(root, keyPath, valueName, type, data);
}
bool RegistryKeyExists(HKEY root, const std::string& keyPath) {
    return World().registry.KeyExistsAt(root, keyPath);
}
void SetPlatformId(DWORD platformId, bool versionCallFails) {
    World().system.SetPlatformId(platformId, versionCallFails);
}
int CursorCounter() {
    return World().system.CursorCounter();
}
void SetVerifyPasswordResult(BOOL result) {
    World().system.verifyPasswordResult = result;
}
void SetCommandLine(const std::wstring& arguments) {
    World().system.commandLine = arguments;
}
void SetExecutableFolder(const std::wstring& folder) {
    World().system.executableFolder = folder;
}
void SetAnotherInstanceRunning(bool running) {
    World().system.anotherInstanceRunning = running;
}
HWND TaskbarWindow() {
    return World().windows.Taskbar();
}
HWND AddSecondaryTaskbar() {
    return World().windows.AddSecondaryTaskbar();
}
std::vector<HWND> Taskbars() {
    return World().windows.Taskbars();
}
bool IsVisible(HWND hWnd) {
    return World().windows.IsVisible(hWnd);
}
bool IsTopmost(HWND hWnd) {
    return World().windows.IsTopmost(hWnd);
}
bool ScreenSaverRunning() {
    return World().system.screenSaverRunning;
}
void OnMessageBox(std::function<void(const std::wstring& text)> hook) {
    World().system.messageBoxHook = std::move(hook);
}
void OnPasswordDialog(std::function<void()> hook) {
    World().system.passwordDialogHook = std::move(hook);
}

// ---- Clock, random numbers, input ----

DWORD Tick() {
    return World().clock.Tick();
}
// Delivers nothing itself: what has become due waits for the next DoEvents. The time of day
// follows by signed distance, so from tick 1000 at 12:00:00, tick 61000 reads 12:01:00 and tick 0
// reads 11:59:59.
void SetTick(DWORD tick) {
    World().clock.SetTick(tick);
}
void SetTimeOfDay(double seconds) {
    World().clock.SetTimeOfDay(seconds);
}
// Also drops a value still pending from SetNextRandom, so seed first and pick the value
// afterwards.
void SeedRandom(uint32_t seed) {
    World().clock.Seed(seed);
}

void SetNextRandom(double value) {
    World().clock.SetNext(value);
}

// The target window is looked up at delivery, not here, and the move is lost if that window is
// hidden by then. An input also cuts a wait short: with a move due at 1020, WaitForEvents(50) at
// tick 1000 advances 20 ms and returns true. At equal ticks, inputs go in the order scheduled and
// ahead of a timer.
void ScheduleMouseMove(DWORD atTick, int x, int y) {
    World().events.ScheduleInput(SimEvents::InputKind::MouseMove, atTick, x, y);
}
void ScheduleMouseDown(DWORD atTick) {
    World().events.ScheduleInput(SimEvents::InputKind::MouseDown, atTick, 0, 0);
}
void ScheduleKeyDown(DWORD atTick) {
    World().events.ScheduleInput(SimEvents::InputKind::KeyDown, atTick, 0, 0);
}
void ScheduleDisplayPower(DWORD atTick, bool on) {
    // The on/off flag travels in the x field, which Deliver reads back as x != 0.
    World().events.ScheduleInput(SimEvents::InputKind::DisplayPower, atTick, on ? 1 : 0, 0);
}
void ScheduleClose(DWORD atTick) {
    World().events.ScheduleInput(SimEvents::InputKind::Close, atTick, 0, 0);
}
void ScheduleEndSession(DWORD atTick) {
    World().events.ScheduleInput(SimEvents::InputKind::EndSession, atTick, 0, 0);
}
// DoEvents runs a copy of the hook, so a hook may replace itself while running; the new one takes
// over at the next DoEvents.
void OnDoEvents(std::function<void()> hook) {
    World().events.OnDoEvents(std::move(hook));
}
// Raised before the hook runs, so a hook sees its own pump counted.
int DoEventsCount() {
    return World().events.DoEventsCount();
}
int TimerEventCount() {
    return World().events.TimerEventCount();
}
// Leaves out jumps made by SetTick and the single milliseconds that DoEvents adds when a program
// polls without waiting.
DWORD TotalWaitedMilliseconds() {
    return World().events.TotalWaited();
}

// ---- Windows and surfaces ----

HWND LastCreatedWindow() {
    return World().windows.LastCreated();
}
int LiveGdiObjects() {
    return World().gdi.LiveObjects();
}
int BorrowedDCs() {
    return World().gdi.BorrowedDCs();
}
int BitsPerPixel(HBITMAP hBitmap) {
    return World().gdi.BitsPerPixel(hBitmap);
}
HBITMAP SelectedBitmap(HDC hDC) {
    return World().gdi.SelectedBitmap(hDC);
}
bool SamePixels(HDC hA, HDC hB) {
    const soft::SoftSurface* a = World().gdi.SurfaceOf(hA);
    const soft::SoftSurface* b = World().gdi.SurfaceOf(hB);
    // Equal sizes must be settled first, since the loop reads both surfaces with the width and
    // height of the first.
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height())
        return false;
    // Whole COLORREFs are compared, unused top byte included: a row 64 pixels wide is 256 bytes.
    // BitBlt clears that byte in what it stores.
    const size_t rowBytes = static_cast<size_t>(a->Width()) * sizeof(COLORREF);
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->Row(y), b->Row(y), rowBytes) != 0)
            return false;
    return true;
}
std::vector<COLORREF> ReadPixels(HDC hDC, int x, int y, int width, int height) {
    return World().gdi.ReadPixels(hDC, x, y, width, height);
}
// Setting the same id again replaces its path.
void SetBitmapResource(int resourceId, const std::wstring& bmpPath) {
    World().system.bitmapResources[resourceId] = bmpPath;
}
void OnFileRead(std::function<void(const std::wstring& path)> hook) {
    World().system.fileReadHook = std::move(hook);
}

} // namespace sim
