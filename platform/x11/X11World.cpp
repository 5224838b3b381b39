#include "X11World.h"

#include "X11Monitors.h"
#include "X11Snapshot.h"
#include "X11Transport.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSignals.h"

#include <X11/extensions/Xrandr.h>

#include <malloc.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace x11 {

using lnx::LinuxClock;
using lnx::LinuxSignals;

namespace {

// The longest the event pump goes without looking at the connection: a frame's length.
const DWORD kLongestBlindMilliseconds = 50;

// Set when the server reports that the window the saver draws on is gone (XScreenSaver may destroy it
// before the saver has heard of its end).
Window g_watchedWindow = 0;
bool g_watchedWindowLost = false;

int OnXError(Display*, XErrorEvent* error) {
    // Errors are expected when a window of someone else goes away under the saver; none is fatal.
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && g_watchedWindow &&
        error->resourceid == g_watchedWindow)
        g_watchedWindowLost = true;
    return 0;
}

int OnXIOError(Display*) {
    std::fputs("quillow: the connection to the X display was lost\n", stderr);
    std::_Exit(1);
}

Window DaemonWindow() {
    const char* text = std::getenv("XSCREENSAVER_WINDOW");
    return text && *text ? static_cast<Window>(std::strtoul(text, nullptr, 0)) : 0;
}

bool AreaOf(Display* display, Window window, RECT& area) {
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    area = RECT{x, y, x + attributes.width, y + attributes.height};
    return true;
}

bool SameMonitors(const std::vector<plat::MonitorInfo>& a, const std::vector<plat::MonitorInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const plat::MonitorInfo& m, const plat::MonitorInfo& n) {
                          return std::memcmp(&m.rect, &n.rect, sizeof m.rect) == 0 &&
                                 m.primary == n.primary && m.dpi == n.dpi;
                      });
}

} // namespace

bool X11World::Start(const Options& options, std::string& error) {
    if (Current())
        return true;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    Display* display = XOpenDisplay(options.displayName.empty() ? nullptr : options.displayName.c_str());
    if (!display) {
        error =
            "cannot open the X display \"" + std::string(XDisplayName(options.displayName.c_str())) + "\"";
        return false;
    }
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
    RECT area = {};
    if (!AreaOf(display, target ? target : root, area)) {
        char text[64];
        std::snprintf(text, sizeof text, "there is no window 0x%lx on the display", target);
        error = text;
        XCloseDisplay(display);
        return false;
    }
    Visual* visual = nullptr;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, target ? target : root, &attributes))
        visual = attributes.visual;
    if (!visual || visual->c_class != TrueColor) {
        error = "the window's visual is not TrueColor";
        XCloseDisplay(display);
        return false;
    }
    lnx::LinuxWorld::Install(
        std::unique_ptr<X11World>(new X11World(display, options, target, area, underDaemon)));
    return true;
}

X11World::X11World(Display* display, const Options& options, Window target, const RECT& area,
                   bool underDaemon)
    : lnx::LinuxWorld(lnx::LinuxFiles::OfThisProgram()), m_display(display), m_options(options),
      m_target(target), m_area(area), m_underDaemon(underDaemon),
      m_desktop(reinterpret_cast<HWND>(NewHandle())) {
    g_watchedWindow = 0;
    g_watchedWindowLost = false;
    m_monitors = X11Monitors::Read(m_display, m_area);
    WatchLayout();
    // The drawing runs on the server where its pixels are those of the drawing in memory, unless asked to
    // stay in memory (QUILLOW_CLIENT_DRAWING, for comparisons).
    const Window drawable = m_target ? m_target : DefaultRootWindow(m_display);
    XWindowAttributes attributes;
    if (!std::getenv("QUILLOW_CLIENT_DRAWING") && XGetWindowAttributes(m_display, drawable, &attributes) &&
        X11ServerPictures::Suits(attributes.visual, attributes.depth)) {
        m_server.reset(new X11ServerPictures(m_display, drawable, attributes.visual, attributes.depth));
        Gdi().UseServer(m_server.get());
    }
}

// The area is the size of the window drawn on, or of the root window for a window of the saver's own.
// XScreenSaver resizes its windows to follow the screen.
void X11World::WatchLayout() {
    const Window root = DefaultRootWindow(m_display);
    if (!m_target)
        XSelectInput(m_display, root, StructureNotifyMask);
    int errorBase = 0;
    if (XRRQueryExtension(m_display, &m_randrEventBase, &errorBase))
        XRRSelectInput(m_display, root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        m_randrEventBase = -1;
}

bool X11World::IsLayoutNews(XEvent& event) {
    if (event.type == ConfigureNotify)
        return event.xconfigure.window == (m_target ? m_target : DefaultRootWindow(m_display));
    if (m_randrEventBase < 0)
        return false;
    if (event.type == m_randrEventBase + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&event);
        return true;
    }
    return event.type == m_randrEventBase + RRNotify;
}

void X11World::FollowLayout() {
    RECT area = {};
    if (!AreaOf(m_display, m_target ? m_target : DefaultRootWindow(m_display), area))
        return; // the window is going: its end comes as news of its own
    std::vector<plat::MonitorInfo> monitors = X11Monitors::Read(m_display, area);
    if (std::memcmp(&area, &m_area, sizeof area) == 0 && SameMonitors(monitors, m_monitors))
        return;
    m_area = area;
    m_monitors = std::move(monitors);
    for (auto& entry : m_windows)
        entry.second->Events()->OnDisplayChange();
}

std::vector<plat::MonitorInfo> X11World::Monitors() {
    return X11Monitors::Read(m_display, m_area);
}

X11World::~X11World() {
    m_windows.clear();
    Gdi().UseServer(nullptr);
    m_server.reset();
    g_watchedWindow = 0;
    XCloseDisplay(m_display);
}

bool X11World::Exists(HWND hWnd) const {
    return hWnd == m_desktop || m_windows.count(hWnd) > 0;
}

soft::SoftSurface* X11World::ClientSurface(HWND hWnd) {
    if (hWnd == m_desktop) {
        if (!m_desktopPicture)
            m_desktopPicture = X11Snapshot::Take(
                m_display, m_target ? m_target : DefaultRootWindow(m_display), m_area, m_underDaemon);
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
            ? X11Window::Create(m_display, m_area, title, events, m_server.get())
            : X11Window::Adopt(m_display, m_target, events, m_server.get());
    if (!window)
        return nullptr;
    if (!window->IsOwn())
        g_watchedWindow = window->Id();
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
    // Pictures that went up to the server left their pixels' memory free amid the heap: it goes back to
    // the system.
    if (m_server && m_server->TakeUploaded())
        malloc_trim(0);
    // Only when requests were made since the last flush.
    if (NextRequest(m_display) != m_flushedBefore) {
        FlushRequests(m_display);
        m_flushedBefore = NextRequest(m_display);
    }
}

void X11World::DoEvents() {
    Present();
    // An empty look at the socket costs a system call, so the connection is read only when it may hold
    // something. Frames that run late never wait, though: then it is read now and then all the same.
    if (MayHoldUnread() || LinuxClock::Now() - m_lastLook >= kLongestBlindMilliseconds)
        ReadConnection();
    bool endAsked = false;
    bool layoutNews = false;
    while (XEventsQueued(m_display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // Like the system's queue, a run of pointer motion reaches the window as its last position.
        while (event.type == MotionNotify && XEventsQueued(m_display, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(m_display, &next);
            if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
                break;
            XNextEvent(m_display, &event);
        }
        layoutNews = IsLayoutNews(event) || layoutNews;
        endAsked = Dispatch(event) || endAsked;
    }
    if (layoutNews)
        FollowLayout();
    FireDueTimers();
    // However many ways the news came (a signal, the window's end, an error about it), one request.
    const bool signalled = LinuxSignals::Take();
    bool lost = false;
    if (std::exchange(g_watchedWindowLost, false)) {
        for (auto& entry : m_windows) {
            X11Window& window = *entry.second;
            if (window.Id() == g_watchedWindow && !window.Gone()) {
                window.MarkGone();
                lost = true;
            }
        }
    }
    if (endAsked || signalled || lost)
        RequestEnd();
}

// Xlib reads the connection whenever it sends requests or waits for a reply, and keeps the events it
// found inside the library, where a wait on the socket cannot see them. So the connection may hold events
// not yet in the queue after any request, as well as when the last wait found data on it.
bool X11World::MayHoldUnread() const {
    return m_connectionReadable || NextRequest(m_display) != m_readBefore;
}

// Everything the server has sent goes into the queue.
void X11World::ReadConnection() {
    ReadEverything(m_display);
    m_connectionReadable = false;
    m_readBefore = NextRequest(m_display);
    m_lastLook = LinuxClock::Now();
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
    if (MayHoldUnread())
        ReadConnection();
    if (XEventsQueued(m_display, QueuedAlready) > 0 || LinuxSignals::Pending() || g_watchedWindowLost)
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
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {LinuxSignals::Fd(), POLLIN, 0}};
    const int ready = ::ppoll(fds, LinuxSignals::Fd() >= 0 ? 2 : 1, &limit, nullptr);
    if (ready > 0)
        m_connectionReadable = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    m_lastLook = LinuxClock::Now();
    // Ran its whole time: nothing came, unless a timer cut the wait short and is due now.
    return ready != 0 || timeout < static_cast<int64_t>(milliseconds);
}

void X11World::SetCursorHidden(bool hidden) {
    for (auto& entry : m_windows)
        entry.second->SetCursorHidden(hidden);
}

} // namespace x11
