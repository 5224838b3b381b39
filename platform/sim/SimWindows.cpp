/*
 * Keeps the simulated desktop: the monitor layout and a map from handle to window, each window
 * with its flags, rectangle and client surface. The constructor makes the desktop window and the
 * main taskbar, which with any secondary taskbars count as system windows that Move and Destroy
 * leave alone. Saver windows start hidden and cover the virtual screen, the rectangle around all
 * monitors; ClientSurface gives their pixels only once SetVisible has shown them. Lookups go
 * through Find, and an unknown handle yields null, false or an empty rectangle, or makes a setter
 * do nothing.
 */
#include "SimWindows.h"

#include "SimWorld.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace sim {

namespace {

// What fills a saver window until something is drawn: the system's window-frame colour, here a grey that
// tests can tell from the black screen.
const COLORREF kWindowFrameColor = RGB(100, 100, 100);
const int kTaskbarHeight = 30;
// 96 dots per inch is what Windows treats as 100 percent scaling.
const UINT kDefaultDpi = 96;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// The sizes are compared first because std::equal, given only the start of b, reads as many
// characters from it as a has.
bool SameClassName(const std::string& a, const std::string& b) {
    // Window classes are found without regard to letter case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

SimWindows::SimWindows(int screenWidth, int screenHeight) {
    m_monitors.push_back(plat::MonitorInfo{RECT{0, 0, screenWidth, screenHeight}, true, kDefaultDpi});
    // This has to be set before the desktop window is added, since that window takes its rectangle
    // from it.
    m_virtualScreen = m_monitors.front().rect;
    m_desktop = Add(Window{"#32769", L"", nullptr, true, false,
                           soft::SoftSurface(screenWidth, screenHeight, false), m_virtualScreen});
    Window taskbar{"Shell_TrayWnd",
                   L"",
                   nullptr,
                   true,
                   true,
                   soft::SoftSurface(screenWidth, kTaskbarHeight, false),
                   RECT{0, screenHeight - kTaskbarHeight, screenWidth, screenHeight}};
    taskbar.client.Fill(RGB(192, 192, 192));
    m_taskbar = Add(std::move(taskbar));
}

void SimWindows::SetMonitors(std::vector<plat::MonitorInfo> monitors) {
    if (monitors.empty())
        return; // a desktop has at least one monitor; a test that gives none keeps the old layout
    // The primary monitor moves to the front and the others keep their order, so index 0 is the
    // primary one when any is marked.
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const plat::MonitorInfo& m) { return m.primary; });
    m_monitors = std::move(monitors);
    m_virtualScreen = m_monitors.front().rect;
    // Grows the rectangle until it encloses each monitor. A primary at 0,0 to 1920,1080 with a
    // second at -1280,0 to 0,1024 gives -1280,0 to 1920,1080, so the surface below is 3200 by 1080
    // and the left edge is negative.
    for (const plat::MonitorInfo& m : m_monitors) {
        m_virtualScreen.left = std::min(m_virtualScreen.left, m.rect.left);
        m_virtualScreen.top = std::min(m_virtualScreen.top, m.rect.top);
        m_virtualScreen.right = std::max(m_virtualScreen.right, m.rect.right);
        m_virtualScreen.bottom = std::max(m_virtualScreen.bottom, m.rect.bottom);
    }
    // Used without a null check: Destroy refuses system windows, so the desktop is still in the
    // map. Its old pixels are dropped with the old surface, while windows made earlier keep their
    // size and place.
    Window* desktop = Find(m_desktop);
    desktop->client = soft::SoftSurface(Width(m_virtualScreen), Height(m_virtualScreen), false);
    desktop->rect = m_virtualScreen;
}

HWND SimWindows::CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) {
    Window window{"QuillowSaverWindow",
                  title,
                  events,
                  false,
                  false,
                  soft::SoftSurface(Width(m_virtualScreen), Height(m_virtualScreen), false),
                  m_virtualScreen};
    window.client.Fill(kWindowFrameColor);
    // Taskbars do not pass through here, so m_lastCreated names saver windows only.
    m_lastCreated = Add(std::move(window));
    return m_lastCreated;
}

HWND SimWindows::AddSecondaryTaskbar() {
    // It only has to exist and be shown or hidden; it sits along the primary monitor's top edge.
    const RECT& primary = Primary().rect;
    const int width = primary.right - primary.left;
    Window taskbar{"Shell_SecondaryTrayWnd",
                   L"",
                   nullptr,
                   true,
                   true,
                   soft::SoftSurface(width, kTaskbarHeight, false),
                   RECT{primary.left, primary.top, primary.right, primary.top + kTaskbarHeight}};
    taskbar.client.Fill(RGB(192, 192, 192));
    // Being on this list is what makes the window a system window for IsSystemWindow.
    m_secondaryTaskbars.push_back(Add(std::move(taskbar)));
    return m_secondaryTaskbars.back();
}

// The main taskbar comes first, then the secondary ones in the order they were added.
std::vector<HWND> SimWindows::Taskbars() const {
    std::vector<HWND> taskbars{m_taskbar};
    taskbars.insert(taskbars.end(), m_secondaryTaskbars.begin(), m_secondaryTaskbars.end());
    return taskbars;
}

// SetVisible and SetTopmost do not ask this, so taskbars can still be hidden and shown.
bool SimWindows::IsSystemWindow(HWND hWnd) const {
    return hWnd == m_desktop || hWnd == m_taskbar ||
           std::find(m_secondaryTaskbars.begin(), m_secondaryTaskbars.end(), hWnd) !=
               m_secondaryTaskbars.end();
}

void SimWindows::Move(HWND hWnd, int x, int y, int width, int height) {
    Window* window = Find(hWnd);
    if (!window || IsSystemWindow(hWnd))
        return;
    // A negative size is treated as 0 in the rectangle, while the surface is kept at 1 by 1 or
    // larger. A width of -5, for instance, gives a rectangle 0 wide and a surface 1 wide.
    window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The window gets a new surface even if the size is unchanged, so whatever was drawn before is
    // lost.
    window->client = soft::SoftSurface(std::max(width, 1), std::max(height, 1), false);
    window->client.Fill(kWindowFrameColor);
}

void SimWindows::Destroy(HWND hWnd) {
    if (IsSystemWindow(hWnd))
        return;
    // An unknown handle erases nothing. The window's events object is neither called nor deleted,
    // and a surface pointer obtained from ClientSurface is invalid afterwards.
    m_windows.erase(reinterpret_cast<uintptr_t>(hWnd));
}

// Passing the last result as after walks through all matches, starting from null. The title is
// widened one char at a time, which suits plain ASCII titles.
HWND SimWindows::FindNextByClass(HWND after, const std::string& className, const char* title) const {
    auto it = m_windows.begin();
    if (after) {
        // A window that was destroyed in the meantime ends the search, so a caller destroying
        // matches must fetch the next one first.
        it = m_windows.find(reinterpret_cast<uintptr_t>(after));
        if (it == m_windows.end())
            return nullptr;
        ++it;
    }
    for (; it != m_windows.end(); ++it) {
        const Window& window = it->second;
        // No title matches every title; an empty one only windows without a title.
        if (SameClassName(window.className, className) &&
            (!title || window.title == std::wstring(title, title + std::char_traits<char>::length(title))))
            return reinterpret_cast<HWND>(it->first);
    }
    return nullptr;
}

std::vector<HWND> SimWindows::TopmostProgramWindows() const {
    std::vector<HWND> topmost;
    for (const auto& entry : m_windows) {
        const HWND hWnd = reinterpret_cast<HWND>(entry.first);
        // Taskbars are topmost from the start, so without the second test they would be listed
        // here as well.
        if (entry.second.topmost && !IsSystemWindow(hWnd))
            topmost.push_back(hWnd);
    }
    return topmost;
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

RECT SimWindows::WindowRect(HWND hWnd) const {
    const Window* window = Find(hWnd);
    return window ? window->rect : RECT{};
}

void SimWindows::SetTopmost(HWND hWnd, bool topmost) {
    if (Window* window = Find(hWnd))
        window->topmost = topmost;
}

// The pointer leads into the stored window, so drawing through it changes that window directly.
// Hidden windows give null just as unknown ones do.
soft::SoftSurface* SimWindows::ClientSurface(HWND hWnd) {
    Window* window = Find(hWnd);
    return window && window->visible ? &window->client : nullptr;
}

plat::WindowEvents* SimWindows::EventsOf(HWND hWnd) const {
    const Window* window = Find(hWnd);
    return window ? window->events : nullptr;
}

// The desktop and the taskbars are made with null events and are therefore left out.
std::vector<HWND> SimWindows::WindowsWithOwners() const {
    // Handles grow with every window made, so the map's order is the order of making.
    std::vector<HWND> owned;
    for (const auto& entry : m_windows)
        if (entry.second.events)
            owned.push_back(reinterpret_cast<HWND>(entry.first));
    return owned;
}

// Includes the desktop and the taskbars, unlike WindowsWithOwners and TopmostProgramWindows.
std::vector<HWND> SimWindows::All() const {
    std::vector<HWND> all;
    for (const auto& entry : m_windows)
        all.push_back(reinterpret_cast<HWND>(entry.first));
    return all;
}

HWND SimWindows::Add(Window window) {
    const uintptr_t handle = SimWorld::NewHandle();
    // The window is moved in, which avoids copying its pixels.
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
