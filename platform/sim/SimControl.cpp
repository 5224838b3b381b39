// The tests' side of the simulated system: set the world up, drive it, read it back.
#include "Sim.h"
#include "SimWorld.h"

namespace sim {

void Reset(int screenWidth, int screenHeight) {
    SimWorld::Get().Reset(screenWidth, screenHeight);
}

// ---- Recorded calls ----

const std::vector<Call>& Calls() {
    return SimWorld::Get().calls;
}

std::vector<Call> CallsNamed(const std::string& name) {
    std::vector<Call> named;
    for (const Call& call : SimWorld::Get().calls) {
        if (call.name == name) {
            named.push_back(call);
        }
    }
    return named;
}

void ClearCalls() {
    SimWorld::Get().calls.clear();
}

// ---- System settings ----

void SetRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<BYTE>& data) {
    SimWorld::Get().registry[RegistryKeyName(root, keyPath)][LowerAscii(valueName)] =
        SimRegistryValue{type, data};
}

int RegistryCallCount() {
    return SimWorld::Get().registryCallCount;
}

int OpenRegistryKeys() {
    return static_cast<int>(SimWorld::Get().openKeys.size());
}

void SetPlatformId(DWORD platformId, bool versionCallFails) {
    SimWorld& world = SimWorld::Get();
    world.platformId = platformId;
    world.versionCallFails = versionCallFails;
}

int CursorCounter() {
    return SimWorld::Get().cursorCounter;
}

void SetVerifyPasswordResult(BOOL result) {
    SimWorld::Get().verifyPasswordResult = result;
}

void SetCommandLine(const std::wstring& arguments) {
    SimWorld::Get().commandLine = arguments;
}

void SetExecutableFolder(const std::wstring& folder) {
    SimWorld::Get().executableFolder = folder;
}

void SetAnotherInstanceRunning(bool running) {
    SimWorld::Get().anotherInstanceRunning = running;
}

HWND TaskbarWindow() {
    return SimWorld::Get().TaskbarWindow();
}

bool IsVisible(HWND hWnd) {
    SimWindow* window = SimWorld::Get().FindWindow(hWnd);
    return window && window->visible;
}

bool IsTopmost(HWND hWnd) {
    SimWindow* window = SimWorld::Get().FindWindow(hWnd);
    return window && window->topmost;
}

bool ScreenSaverRunning() {
    return SimWorld::Get().screenSaverRunning;
}

void OnMessageBox(std::function<void(const std::wstring& text)> hook) {
    SimWorld::Get().messageBoxHook = std::move(hook);
}

// ---- Clock, random numbers, input ----

DWORD Tick() {
    return SimWorld::Get().tick;
}

void SetTick(DWORD tick) {
    SimWorld& world = SimWorld::Get();
    world.tick = tick;
    world.pollsSinceClockMoved = 0;
}

void SetTimeOfDay(double seconds) {
    SimWorld& world = SimWorld::Get();
    world.timeOfDay = seconds;
    world.tickOfTimeOfDay = world.tick;
}

void SeedRandom(uint32_t seed) {
    SimWorld::Get().random.seed(seed);
}

void ScheduleMouseMove(DWORD atTick, int x, int y) {
    SimWorld::Get().inputs.push_back(SimInput{SimInput::Kind::MouseMove, atTick, x, y});
}

void ScheduleMouseDown(DWORD atTick) {
    SimWorld::Get().inputs.push_back(SimInput{SimInput::Kind::MouseDown, atTick, 0, 0});
}

void ScheduleKeyDown(DWORD atTick) {
    SimWorld::Get().inputs.push_back(SimInput{SimInput::Kind::KeyDown, atTick, 0, 0});
}

void OnDoEvents(std::function<void()> hook) {
    SimWorld::Get().doEventsHook = std::move(hook);
}

int DoEventsCount() {
    return SimWorld::Get().doEventsCount;
}

DWORD TotalWaitedMilliseconds() {
    return SimWorld::Get().totalWaited;
}

// ---- Windows and surfaces ----

HWND LastCreatedWindow() {
    return SimWorld::Get().lastCreatedWindow;
}

int LiveGdiObjects() {
    SimWorld& world = SimWorld::Get();
    int count =
        static_cast<int>(world.bitmaps.size()) - 1; // the stock bitmap is not an object of the program
    for (const auto& entry : world.dcs) {
        count += entry.second.memory ? 1 : 0;
    }
    return count;
}

int BorrowedDCs() {
    int count = 0;
    for (const auto& entry : SimWorld::Get().dcs) {
        count += entry.second.memory ? 0 : 1;
    }
    return count;
}

int BitsPerPixel(HBITMAP hBitmap) {
    SimBitmap* bitmap = SimWorld::Get().FindBitmap(hBitmap);
    return !bitmap ? 0 : bitmap->surface.IsMono() ? 1 : 32;
}

HBITMAP SelectedBitmap(HDC hDC) {
    SimDc* dc = SimWorld::Get().FindDc(hDC);
    return dc && dc->memory ? dc->bitmap : nullptr;
}

void SetBitmapResource(int resourceId, const std::wstring& bmpPath) {
    SimWorld::Get().bitmapResources[resourceId] = bmpPath;
}

} // namespace sim
