#include "X11World.h"

#include "X11Snapshot.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSignals.h"

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace x11 {

using lnx::LinuxClock;
using lnx::LinuxSignals;

namespace {

Window DaemonWindow() {
    const char* text = std::getenv("XSCREENSAVER_WINDOW");
    return text && *text ? static_cast<Window>(std::strtoul(text, nullptr, 0)) : 0;
}

} // namespace

bool X11World::Start(const Options& options, std::string& error) {
    if (Current())
        return true;
    std::unique_ptr<X11Connection> connection = X11Connection::Open(options.displayName, error);
    if (!connection)
        return false;
    Display* display = connection->Get();
    const Window root = DefaultRootWindow(display);
    Window target = 0;
    bool underDaemon = false;
    switch (options.target) {
    case Options::Target::OwnWindow:
        break;
    case Options::Target::Root:
        target = DaemonWindow();
        underDaemon = target != 0;
        if (!target)
            target = root;
        break;
    case Options::Target::WindowId:
        target = static_cast<Window>(options.windowId);
        underDaemon = target == DaemonWindow();
        break;
    }
    const Window areaWindow = target ? target : root;
    XWindowAttributes attributes;
    RECT area = {};
    if (!XGetWindowAttributes(display, areaWindow, &attributes) ||
        !X11LayoutWatch::AreaOf(display, areaWindow, attributes, area)) {
        char text[64];
        std::snprintf(text, sizeof text, "there is no window 0x%lx on the display", target);
        error = text;
        return false;
    }
    if (!attributes.visual || attributes.visual->c_class != TrueColor) {
        error = "the window's visual is not TrueColor";
        return false;
    }
    lnx::LinuxWorld::Install(std::unique_ptr<X11World>(
        new X11World(std::move(connection), options, areaWindow, attributes, area, underDaemon)));
    return true;
}

X11World::X11World(std::unique_ptr<X11Connection> connection, const Options& options, Window areaWindow,
                   const XWindowAttributes& attributes, const RECT& area, bool underDaemon)
    : lnx::LinuxWorld(lnx::LinuxFiles::OfThisProgram()), m_connection(std::move(connection)),
      m_options(options), m_areaWindow(areaWindow),
      m_layout(m_connection->Get(), areaWindow, options.target == Options::Target::OwnWindow, area),
      m_underDaemon(underDaemon), m_desktop(reinterpret_cast<HWND>(NewHandle())) {
    // The drawing runs on the server where its pixels are those of the drawing in memory, unless asked to
    // stay in memory (QUILLOW_CLIENT_DRAWING, for comparisons).
    if (!std::getenv("QUILLOW_CLIENT_DRAWING") &&
        X11ServerPictures::Suits(attributes.visual, attributes.depth)) {
        m_server.reset(new X11ServerPictures(Connection(), areaWindow, attributes.visual, attributes.depth));
        Gdi().UseServer(m_server.get());
    }
}

X11World::~X11World() {
    m_windows.clear();
    Gdi().UseServer(nullptr);
    m_server.reset();
}

bool X11World::Exists(HWND hWnd) const {
    return hWnd == m_desktop || m_windows.count(hWnd) > 0;
}

soft::SoftSurface* X11World::ClientSurface(HWND hWnd) {
    if (hWnd == m_desktop) {
        if (!m_desktopPicture) {
            m_desktopPicture = X11Snapshot::Take(Connection(), m_areaWindow, Area(), m_underDaemon);
            // Taking it may take seconds (under XScreenSaver a helper makes it); a request to end that came
            // meanwhile (the daemon's signal when the user is back) is answered now, not after the set-up.
            if (LinuxSignals::Take())
                RequestEnd();
        }
        return &*m_desktopPicture;
    }
    X11Window* window = WindowOf(hWnd);
    return window ? &window->Surface() : nullptr;
}

void X11World::Drawn(HWND hWnd, const PixelRect& rect) {
    if (X11Window* window = WindowOf(hWnd))
        window->MarkDrawn(rect);
}

soft::SoftServer::Id X11World::ServerId(HWND hWnd, int& width, int& height) {
    width = height = 0;
    X11Window* window = WindowOf(hWnd);
    return window ? window->ServerId(width, height) : 0;
}

void X11World::DrawnOnServer(HWND hWnd, const PixelRect& rect) {
    if (X11Window* window = WindowOf(hWnd))
        window->MarkDrawnOnServer(rect);
}

X11Window* X11World::WindowOf(HWND hWnd) const {
    const auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

HWND X11World::CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) {
    std::unique_ptr<X11Window> window =
        m_options.target == Options::Target::OwnWindow
            ? X11Window::Create(Connection(), Area(), title, events, m_server.get())
            : X11Window::Adopt(Connection(), m_areaWindow, events, m_server.get());
    if (!window)
        return nullptr;
    if (!window->IsOwn())
        m_connection->Watch(window->Id());
    window->SetCursorHidden(CursorHidden());
    const HWND handle = reinterpret_cast<HWND>(NewHandle());
    m_windows.emplace(handle, std::move(window));
    return handle;
}

void X11World::ShowWindow(HWND hWnd) {
    if (X11Window* window = WindowOf(hWnd)) {
        window->Show();
        // The picture of what lay under the saver has had its use: a read from now on would find the
        // saver's own window there, and is taken anew.
        m_desktopPicture.reset();
        // The set-up's pictures of a screen's size are freed by now, but glibc keeps freed memory amid its
        // heap for later use: it goes back to the system here, once.
        malloc_trim(0);
    }
}

bool X11World::PlaceWindow(HWND hWnd, const RECT& rect) {
    X11Window* window = WindowOf(hWnd);
    if (!window || rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    window->Resize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void X11World::DestroySaverWindow(HWND hWnd) {
    m_windows.erase(hWnd);
}

plat::WindowEvents* X11World::EventsOf(HWND hWnd) const {
    const X11Window* window = WindowOf(hWnd);
    return window ? window->Events() : nullptr;
}

void X11World::Present() {
    for (auto& entry : m_windows)
        entry.second->Present();
    // Pictures that went up to the server left their pixels' memory free amid the heap, and so do the
    // pixels of a picture kept there alone (the desktop's) once read back: it goes back to the system.
    const bool uploaded = m_server && m_server->TakeUploaded();
    const bool letGo = Gdi().LetGoOfReadBacks();
    if (uploaded || letGo)
        malloc_trim(0);
    m_connection->Flush();
}

void X11World::DoEvents() {
    Present();
    m_connection->ReadIfDue();
    bool endAsked = false;
    bool layoutNews = false;
    XEvent event;
    while (m_connection->NextEvent(event)) {
        layoutNews = m_layout.IsNews(event) || layoutNews;
        endAsked = Dispatch(event) || endAsked;
    }
    if (layoutNews && m_layout.Follow()) {
        for (auto& entry : m_windows)
            entry.second->Events()->OnDisplayChange();
    }
    FireDueTimers();
    // However many ways the news came (a signal, the window's end, an error about it), one request.
    const bool signalled = LinuxSignals::Take();
    const bool lost = TakeLostWindow();
    if (endAsked || signalled || lost)
        RequestEnd();
}

bool X11World::TakeLostWindow() {
    if (!m_connection->TakeWatchedLost())
        return false;
    bool lost = false;
    for (auto& entry : m_windows) {
        X11Window& window = *entry.second;
        if (window.Id() == m_connection->Watched() && !window.Gone()) {
            window.MarkGone();
            lost = true;
        }
    }
    return lost;
}

bool X11World::Dispatch(XEvent& event) {
    for (auto& entry : m_windows) {
        X11Window& window = *entry.second;
        if (window.Id() == event.xany.window)
            // The handler may destroy windows: the map is not walked any further.
            return window.Handle(event) == X11Window::Outcome::EndRequested;
    }
    return false;
}

bool X11World::WaitForEvents(DWORD milliseconds) {
    Present();
    m_connection->ReadIfUnread();
    if (m_connection->HasEvent() || LinuxSignals::Pending() || m_connection->WatchedLost())
        return true;
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nowNs = int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    const DWORD tick = LinuxClock::Now();
    int64_t timeout = milliseconds;
    const int64_t timer = Timers().MillisecondsToNext(tick);
    if (timer >= 0)
        timeout = std::min(timeout, timer);
    if (timeout <= 0)
        return timer == 0; // a timer is due; otherwise there was no time to wait
    // The wait ends when the tick counter reaches tick + timeout, not a whole timeout after this moment,
    // which lies up to a millisecond past the tick: otherwise every frame would run that much late.
    const int64_t wait = (nowNs / 1000000 + timeout) * 1000000 - nowNs;
    const timespec limit = {static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
    const bool woken = m_connection->Wait(limit);
    // Ran its whole time: nothing came, unless a timer cut the wait short and is due now.
    return woken || timeout < static_cast<int64_t>(milliseconds);
}

void X11World::SetCursorHidden(bool hidden) {
    for (auto& entry : m_windows)
        entry.second->SetCursorHidden(hidden);
}

} // namespace x11
