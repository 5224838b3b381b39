#include "SimWorld.h"

#include <cctype>
#include <filesystem>

namespace sim {
namespace {

constexpr uintptr_t kStockBitmapHandle = 0x003FFFF0;
constexpr uintptr_t kDesktopWindowHandle = 0x00010010;
constexpr uintptr_t kTaskbarWindowHandle = 0x00010012;
constexpr int kTaskbarHeight = 30;

template <typename Table> auto Find(Table& table, const void* handle) -> typename Table::mapped_type* {
    auto it = table.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.end() ? nullptr : &it->second;
}

std::wstring CurrentFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::wstring() : folder.wstring();
}

} // namespace

SimWorld& SimWorld::Get() {
    // A test that never calls sim::Reset still finds the documented default world.
    static SimWorld world = [] {
        SimWorld fresh;
        fresh.Reset(64, 48);
        return fresh;
    }();
    return world;
}

void SimWorld::Reset(int width, int height) {
    // Handle counters survive on purpose (see the header); everything else starts again.
    const uintptr_t nextGdi = m_nextGdiHandle;
    const uintptr_t nextWindow = m_nextWindowHandle;
    const uintptr_t nextKey = m_nextKeyHandle;
    *this = SimWorld();
    m_nextGdiHandle = nextGdi;
    m_nextWindowHandle = nextWindow;
    m_nextKeyHandle = nextKey;

    screenWidth = width;
    screenHeight = height;
    random.seed(1);
    executableFolder = CurrentFolder();
    bitmaps[kStockBitmapHandle] = SimBitmap{SimSurface(1, 1, true, kBlack), nullptr};

    SimWindow desktop;
    desktop.className = "#32769";
    desktop.visible = true;
    desktop.surface = SimSurface(width, height, false, kBlack);
    windows[kDesktopWindowHandle] = std::move(desktop);

    SimWindow taskbar;
    taskbar.className = "Shell_TrayWnd";
    taskbar.visible = true;
    taskbar.surface = SimSurface(width, kTaskbarHeight, false, RGB(192, 192, 192));
    windows[kTaskbarWindowHandle] = std::move(taskbar);
}

SimBitmap* SimWorld::FindBitmap(const void* handle) {
    return Find(bitmaps, handle);
}

SimDc* SimWorld::FindDc(const void* handle) {
    return Find(dcs, handle);
}

SimWindow* SimWorld::FindWindow(HWND hWnd) {
    return Find(windows, hWnd);
}

SimSurface* SimWorld::SurfaceOf(const SimDc& dc) {
    if (dc.memory) {
        SimBitmap* bitmap = FindBitmap(dc.bitmap);
        return bitmap ? &bitmap->surface : nullptr;
    }
    SimWindow* window = FindWindow(dc.window);
    return window && window->visible ? &window->surface : nullptr;
}

HBITMAP SimWorld::StockBitmap() const {
    return reinterpret_cast<HBITMAP>(kStockBitmapHandle);
}

HWND SimWorld::DesktopWindow() const {
    return reinterpret_cast<HWND>(kDesktopWindowHandle);
}

HWND SimWorld::TaskbarWindow() const {
    return reinterpret_cast<HWND>(kTaskbarWindowHandle);
}

HBITMAP SimWorld::AddBitmap(SimSurface surface) {
    const uintptr_t handle = m_nextGdiHandle;
    m_nextGdiHandle += 4;
    bitmaps[handle] = SimBitmap{std::move(surface), nullptr};
    return reinterpret_cast<HBITMAP>(handle);
}

HDC SimWorld::AddDc(const SimDc& dc) {
    const uintptr_t handle = m_nextGdiHandle;
    m_nextGdiHandle += 4;
    dcs[handle] = dc;
    return reinterpret_cast<HDC>(handle);
}

HWND SimWorld::AddWindow(SimWindow window) {
    const uintptr_t handle = m_nextWindowHandle;
    m_nextWindowHandle += 2;
    windows[handle] = std::move(window);
    lastCreatedWindow = reinterpret_cast<HWND>(handle);
    return lastCreatedWindow;
}

HKEY SimWorld::AddOpenKey(const SimOpenKey& key) {
    const uintptr_t handle = m_nextKeyHandle;
    m_nextKeyHandle += 4;
    openKeys[handle] = key;
    return reinterpret_cast<HKEY>(handle);
}

void SimWorld::Record(const std::string& name, std::vector<intptr_t> args, std::vector<std::wstring> texts) {
    calls.push_back(Call{name, std::move(args), std::move(texts)});
}

void SimWorld::Advance(DWORD milliseconds) {
    if (milliseconds != 0) {
        tick += milliseconds;
        pollsSinceClockMoved = 0;
    }
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string RegistryKeyName(HKEY root, const std::string& path) {
    return std::to_string(reinterpret_cast<uintptr_t>(root)) + "\\" + LowerAscii(path);
}

} // namespace sim
