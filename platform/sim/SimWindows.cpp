#include "SimWindows.h"

#include "SimWorld.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

// What fills a saver window until something is drawn: the system's window-frame colour, here a grey that
// tests can tell from the black screen.
const COLORREF kWindowFrameColor = RGB(100, 100, 100);
const int kTaskbarHeight = 30;

bool SameClassName(const std::string& a, const std::string& b) {
    // Window classes are found without regard to letter case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

SimWindows::SimWindows(int screenWidth, int screenHeight)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {
    m_desktop =
        Add(Window{"#32769", L"", nullptr, true, false, soft::SoftSurface(screenWidth, screenHeight, false)});
    Window taskbar{
        "Shell_TrayWnd", L"", nullptr, true, true, soft::SoftSurface(screenWidth, kTaskbarHeight, false)};
    taskbar.client.Fill(RGB(192, 192, 192));
    m_taskbar = Add(std::move(taskbar));
}

HWND SimWindows::CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) {
    Window window{"QuillowSaverWindow",
                  title,
                  events,
                  false,
                  false,
                  soft::SoftSurface(m_screenWidth, m_screenHeight, false)};
    window.client.Fill(kWindowFrameColor);
    m_lastCreated = Add(std::move(window));
    return m_lastCreated;
}

void SimWindows::Destroy(HWND hWnd) {
    if (hWnd == m_desktop || hWnd == m_taskbar)
        return;
    m_windows.erase(reinterpret_cast<uintptr_t>(hWnd));
}

HWND SimWindows::FindByClass(const std::string& className, const char* title) const {
    for (const auto& entry : m_windows) {
        const Window& window = entry.second;
        // No title matches every title; an empty one only windows without a title.
        if (SameClassName(window.className, className) &&
            (!title || window.title == std::wstring(title, title + std::char_traits<char>::length(title))))
            return reinterpret_cast<HWND>(entry.first);
    }
    return nullptr;
}

bool SimWindows::IsVisible(HWND hWnd) const {
    const Window* window = Find(hWnd);
    return window && window->visible;
}

void SimWindows::SetVisible(HWND hWnd, bool visible) {
    if (Window* window = Find(hWnd))
        window->visible = visible;
}

bool SimWindows::IsTopmost(HWND hWnd) const {
    const Window* window = Find(hWnd);
    return window && window->topmost;
}

void SimWindows::SetTopmost(HWND hWnd, bool topmost) {
    if (Window* window = Find(hWnd))
        window->topmost = topmost;
}

soft::SoftSurface* SimWindows::ClientSurface(HWND hWnd) {
    Window* window = Find(hWnd);
    return window && window->visible ? &window->client : nullptr;
}

plat::WindowEvents* SimWindows::EventsOf(HWND hWnd) const {
    const Window* window = Find(hWnd);
    return window ? window->events : nullptr;
}

HWND SimWindows::Add(Window window) {
    const uintptr_t handle = SimWorld::NewHandle();
    m_windows.emplace(handle, std::move(window));
    return reinterpret_cast<HWND>(handle);
}

const SimWindows::Window* SimWindows::Find(HWND hWnd) const {
    const auto it = m_windows.find(reinterpret_cast<uintptr_t>(hWnd));
    return it == m_windows.end() ? nullptr : &it->second;
}

SimWindows::Window* SimWindows::Find(HWND hWnd) {
    const auto it = m_windows.find(reinterpret_cast<uintptr_t>(hWnd));
    return it == m_windows.end() ? nullptr : &it->second;
}

} // namespace sim
