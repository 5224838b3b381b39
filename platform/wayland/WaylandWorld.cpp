#include "WaylandWorld.h"

#include "KeyTransparency.h"
#include "OutputPicture.h"
#include "WaylandScreencopy.h"

#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSignals.h"
#include "platform/soft/SoftText.h"

#include <malloc.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using lnx::LinuxClock;
using lnx::LinuxSignals;

namespace wayland {

namespace {

// Under the scene where no picture of an output can be had.
const COLORREF kDarkBackground = RGB(24, 28, 36);
// The longest the event pump goes without reading the connection: a frame's length.
const uint32_t kLongestBlindMilliseconds = 50;
// An output that has not shown a frame for this long is taken for switched off or hidden.
const uint32_t kDarkAfterMilliseconds = 1000;
// While no output shows the window, frame callbacks are asked for anew this often.
const uint32_t kAskAgainMilliseconds = 5000;
// Round trips to wait for new surfaces' configures.
const int kConfigureRoundTrips = 5;

} // namespace

bool WaylandWorld::Start(const Options& options, std::string& error) {
    if (Current())
        return true;
    std::unique_ptr<WaylandWorld> world(new WaylandWorld(options));
    if (!world->Connect(error))
        return false;
    lnx::LinuxWorld::Install(std::move(world));
    return true;
}

WaylandWorld::WaylandWorld(const Options& options)
    : lnx::LinuxWorld(lnx::LinuxFiles::OfThisProgram()), m_options(options),
      m_desktop(reinterpret_cast<HWND>(NewHandle())) {}

bool WaylandWorld::Connect(std::string& error) {
    WaylandConnection::Announcer announcer;
    announcer.output = [this](uint32_t name, wl_output* output, uint32_t version) {
        m_outputs[name] = std::make_unique<WaylandOutput>(
            name, output, version, m_connection->OutputManager(), [this] { m_layoutNews = true; });
    };
    announcer.seat = [this](uint32_t name, wl_seat* seat, uint32_t version) {
        WaylandSeat::Input input;
        input.key = [this] { m_input.push_back(Input{Input::Kind::Key}); };
        input.button = [this] { m_input.push_back(Input{Input::Kind::Button}); };
        input.moved = [this](wl_surface* surface, double x, double y) { Moved(surface, x, y); };
        input.hidesCursor = [this](wl_surface* surface) { return HidesCursorOver(surface); };
        m_seats[name] = std::make_unique<WaylandSeat>(name, seat, version, std::move(input));
    };
    announcer.gone = [this](uint32_t name) {
        if (m_outputs.erase(name) > 0)
            m_layoutNews = true;
        m_seats.erase(name);
    };
    m_connection = WaylandConnection::Open(m_options.displayName, std::move(announcer), error);
    if (!m_connection)
        return false;
    m_connection->StartAnnouncing();
    // The outputs tell what they are, then their descriptions what they cover.
    if (!m_connection->Roundtrip() || !m_connection->Roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    const std::vector<const WaylandOutput*> outputs = ReadyOutputs();
    if (outputs.empty()) {
        error = "the Wayland compositor shows no output";
        return false;
    }
    m_layout = ReadLayout(outputs);
    for (const WaylandOutput* output : outputs)
        m_layoutOutputs.push_back(output->GlobalName());
    m_layoutNews = false;
    m_lastRead = LinuxClock::Now();
    return true;
}

WaylandWorld::~WaylandWorld() {
    // The surfaces go before the outputs and seats, and all of them before the connection.
    m_window.reset();
    m_seats.clear();
    m_outputs.clear();
    m_connection.reset();
}

// ---- The layout ---------------------------------------------------------------------------------------

std::vector<const WaylandOutput*> WaylandWorld::ReadyOutputs() const {
    std::vector<const WaylandOutput*> outputs;
    for (const auto& entry : m_outputs) // global names grow: the order they were announced in
        if (entry.second->Ready())
            outputs.push_back(entry.second.get());
    return outputs;
}

// Each output at the scale its surface prefers, where the compositor tells fractional scales, else at its
// own whole scale.
WindowLayout WaylandWorld::ReadLayout(const std::vector<const WaylandOutput*>& outputs) const {
    std::vector<OutputGeometry> geometry;
    for (const WaylandOutput* output : outputs) {
        int32_t scale = output->Current().scale * kScaleUnit;
        if (m_window && m_connection->FractionalScale())
            for (size_t i = 0; i < m_window->ViewCount(); ++i)
                if (m_window->PlaceOf(i).outputName == output->GlobalName() &&
                    m_window->View(i).PreferredScale() > 0)
                    scale = m_window->View(i).PreferredScale();
        geometry.push_back(OutputGeometry{output->Current().Logical(), scale});
    }
    return WaylandLayout::Arrange(geometry, m_options.span, m_layout.spacing);
}

void WaylandWorld::FollowLayout() {
    m_layoutNews = false;
    const std::vector<const WaylandOutput*> outputs = ReadyOutputs();
    std::vector<uint32_t> names;
    for (const WaylandOutput* output : outputs)
        names.push_back(output->GlobalName());
    const WindowLayout layout = ReadLayout(outputs);
    if (layout == m_layout && names == m_layoutOutputs)
        return;
    m_layout = layout;
    m_layoutOutputs = names;
    if (m_window)
        m_window->Events()->OnDisplayChange();
}

RECT WaylandWorld::Area() const {
    const PixelRect& b = m_layout.bounds;
    return RECT{b.left, b.top, b.right, b.bottom};
}

std::vector<plat::MonitorInfo> WaylandWorld::Monitors() {
    std::vector<plat::MonitorInfo> monitors;
    for (const OutputPlace& place : m_layout.places) {
        const plat::MonitorInfo monitor{
            RECT{place.rect.left, place.rect.top, place.rect.right, place.rect.bottom}, place.primary,
            WaylandLayout::Dpi(place.scale)};
        if (place.primary)
            monitors.insert(monitors.begin(), monitor);
        else
            monitors.push_back(monitor);
    }
    return monitors;
}

std::vector<WaylandWindow::Place> WaylandWorld::Places() const {
    std::vector<WaylandWindow::Place> places;
    for (size_t i = 0; i < m_layout.places.size(); ++i) {
        const auto found = m_outputs.find(m_layoutOutputs[i]);
        if (found == m_outputs.end())
            continue; // gone since: the next layout leaves it out
        const OutputPlace& place = m_layout.places[i];
        const PixelRect& b = m_layout.bounds;
        const WaylandOutput::State& state = found->second->Current();
        places.push_back(WaylandWindow::Place{m_layoutOutputs[i], found->second->Output(),
                                              PixelRect{place.rect.left - b.left, place.rect.top - b.top,
                                                        place.rect.right - b.left, place.rect.bottom - b.top},
                                              state.width, state.height});
    }
    return places;
}

// ---- Windows --------------------------------------------------------------------------------------------

bool WaylandWorld::Exists(HWND hWnd) const {
    return hWnd == m_desktop || IsSaverWindow(hWnd);
}

soft::SoftSurface* WaylandWorld::ClientSurface(HWND hWnd) {
    if (hWnd == m_desktop) {
        if (!m_desktopPicture)
            m_desktopPicture = TakeDesktopPicture();
        return &*m_desktopPicture;
    }
    return WindowOf(hWnd) ? m_window->Surface() : nullptr;
}

void WaylandWorld::Drawn(HWND hWnd, const PixelRect& rect) {
    if (WaylandWindow* window = WindowOf(hWnd))
        window->MarkDrawn(rect);
}

// Every output's picture at its place in the window. Where the compositor offers no screencopy the
// picture is the green that lets the live desktop show through.
soft::SoftSurface WaylandWorld::TakeDesktopPicture() {
    const PixelRect& b = m_layout.bounds;
    soft::SoftSurface picture(b.Width(), b.Height(), false);
    picture.Fill(Transparent() ? KeyTransparency::kKey : kDarkBackground);
    if (Transparent())
        return picture;
    for (const WaylandWindow::Place& place : Places()) {
        const WaylandOutput& output = *m_outputs.at(place.outputName);
        std::optional<soft::SoftSurface> copy =
            WaylandScreencopy::Capture(*m_connection, output.Output(), output.Current().transform);
        if (!copy)
            continue;
        const soft::SoftSurface fitted = OutputPicture::Fit(*copy, place.rect.Width(), place.rect.Height());
        copy.reset();
        const PixelRect r = place.rect.Intersection(PixelRect{0, 0, picture.Width(), picture.Height()});
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(picture.Row(y) + r.left, fitted.Row(y - place.rect.top) + (r.left - place.rect.left),
                        size_t(r.Width()) * sizeof(COLORREF));
    }
    return picture;
}

HWND WaylandWorld::CreateSaverWindow(plat::WindowEvents* events, const std::wstring& title) {
    if (m_window)
        return nullptr; // one window covers every output
    WaylandView::News news;
    news.closed = [this] { m_closedNews = true; };
    news.frameDone = [this] { m_frameNews = true; };
    news.scaleChanged = [this] { m_layoutNews = true; };
    m_window = std::make_unique<WaylandWindow>(*m_connection, events, soft::Utf8FromWide(title),
                                               Transparent(), std::move(news));
    const PixelRect& b = m_layout.bounds;
    if (!m_window->Arrange(b.Width(), b.Height(), Places())) {
        m_window.reset();
        return nullptr;
    }
    for (int i = 0; i < kConfigureRoundTrips && !m_window->AllConfigured(); ++i)
        if (!m_connection->Roundtrip())
            Lost();
    m_windowHandle = reinterpret_cast<HWND>(NewHandle());
    return m_windowHandle;
}

void WaylandWorld::ShowWindow(HWND hWnd) {
    if (WaylandWindow* window = WindowOf(hWnd)) {
        window->Show();
        // The picture of what lay under the saver has had its use.
        m_desktopPicture.reset();
        // The set-up's pictures of a screen's size are freed by now, but glibc keeps freed memory amid its
        // heap for later use: it goes back to the system here, once.
        malloc_trim(0);
    }
}

bool WaylandWorld::PlaceWindow(HWND hWnd, const RECT& rect) {
    WaylandWindow* window = WindowOf(hWnd);
    if (!window || rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    const PixelRect& b = m_layout.bounds;
    if (!window->Arrange(b.Width(), b.Height(), Places()))
        return false;
    for (int i = 0; i < kConfigureRoundTrips && !window->AllConfigured(); ++i)
        if (!m_connection->Roundtrip())
            Lost();
    return true;
}

void WaylandWorld::DestroySaverWindow(HWND hWnd) {
    if (!IsSaverWindow(hWnd))
        return;
    m_window.reset();
    m_windowHandle = nullptr;
    m_input.clear();
    wl_display_flush(m_connection->Display());
}

void WaylandWorld::SetCursorHidden(bool) {
    for (auto& entry : m_seats)
        entry.second->RefreshCursor();
}

bool WaylandWorld::HidesCursorOver(wl_surface* surface) const {
    return CursorHidden() && m_window && m_window->ViewOf(surface) >= 0;
}

void WaylandWorld::Moved(wl_surface* surface, double x, double y) {
    const int view = m_window ? m_window->ViewOf(surface) : -1;
    if (view < 0)
        return;
    Input input{Input::Kind::Move};
    m_window->ToWindow(view, x, y, input.x, input.y);
    // Like the system's queue, a run of pointer motion reaches the window as its last position.
    if (!m_input.empty() && m_input.back().kind == Input::Kind::Move)
        m_input.back() = input;
    else
        m_input.push_back(input);
}

// ---- Events ---------------------------------------------------------------------------------------------

void WaylandWorld::Present() {
    if (m_window)
        m_window->Present(LinuxClock::Now());
    // A full socket takes the rest at the next flush.
    if (wl_display_flush(m_connection->Display()) < 0 && errno != EAGAIN)
        Lost();
}

void WaylandWorld::DispatchPending() {
    if (wl_display_dispatch_pending(m_connection->Display()) < 0)
        Lost();
}

void WaylandWorld::ReadConnection(int timeoutMilliseconds) {
    wl_display* display = m_connection->Display();
    while (wl_display_prepare_read(display) != 0)
        DispatchPending();
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        Lost();
    }
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {LinuxSignals::Fd(), POLLIN, 0}};
    const nfds_t count = LinuxSignals::Fd() >= 0 ? 2 : 1;
    int ready;
    if (timeoutMilliseconds > 0) {
        // The wait ends when the tick counter reaches its end, not a whole timeout after this moment,
        // which lies up to a millisecond past the tick: otherwise every frame would run that much late.
        timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t nowNs = int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
        const int64_t wait = (nowNs / 1000000 + timeoutMilliseconds) * 1000000 - nowNs;
        const timespec limit = {static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
        ready = ::ppoll(fds, count, &limit, nullptr);
    } else {
        ready = ::poll(fds, count, 0);
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        if (wl_display_read_events(display) < 0)
            Lost();
    } else {
        wl_display_cancel_read(display);
    }
    DispatchPending();
    m_lastRead = LinuxClock::Now();
}

bool WaylandWorld::HasNews() const {
    return !m_input.empty() || m_layoutNews || m_closedNews || (m_dark && m_frameNews);
}

void WaylandWorld::DoEvents() {
    Present();
    if (LinuxClock::Now() - m_lastRead >= kLongestBlindMilliseconds)
        ReadConnection(0);
    else
        DispatchPending();
    // The handlers may end the program or destroy the window: each input looks for it anew.
    while (!m_input.empty()) {
        const Input input = m_input.front();
        m_input.pop_front();
        plat::WindowEvents* events = m_window ? m_window->Events() : nullptr;
        if (!events)
            continue;
        switch (input.kind) {
        case Input::Kind::Key:
            events->OnKeyDown();
            break;
        case Input::Kind::Button:
            events->OnMouseDown();
            break;
        case Input::Kind::Move:
            events->OnMouseMove(input.x, input.y);
            break;
        }
    }
    const bool closed = m_closedNews && TakeClosedSurfaces();
    if (m_layoutNews)
        FollowLayout();
    WatchDarkness();
    FireDueTimers();
    // However many ways the news came (a signal, a surface closed), one request.
    const bool signalled = LinuxSignals::Take();
    if (closed || signalled)
        RequestEnd();
}

bool WaylandWorld::TakeClosedSurfaces() {
    m_closedNews = false;
    if (!m_window)
        return false;
    // A compositor closes the surfaces of an output that goes; the output's removal may come right after.
    if (!m_connection->Roundtrip())
        Lost();
    bool endAsked = false;
    for (size_t i = 0; i < m_window->ViewCount(); ++i) {
        if (!m_window->View(i).Closed())
            continue;
        if (m_outputs.count(m_window->PlaceOf(i).outputName) > 0)
            endAsked = true;
        else
            m_layoutNews = true;
    }
    return endAsked;
}

void WaylandWorld::WatchDarkness() {
    if (!m_window || !m_window->Shown()) {
        m_frameNews = false;
        return;
    }
    const uint32_t now = LinuxClock::Now();
    if (!m_dark && m_window->EveryOutputDark(now, kDarkAfterMilliseconds)) {
        m_dark = true;
        m_window->Events()->OnDisplayPower(false);
    } else if (m_dark && m_frameNews) {
        m_dark = false;
        m_window->Events()->OnDisplayPower(true);
    } else if (m_dark) {
        m_window->AskForFramesAgain(now, kAskAgainMilliseconds);
    }
    m_frameNews = false;
}

bool WaylandWorld::WaitForEvents(DWORD milliseconds) {
    Present();
    DispatchPending();
    if (HasNews() || LinuxSignals::Pending())
        return true;
    const DWORD start = LinuxClock::Now();
    int64_t timeout = milliseconds;
    const int64_t timer = Timers().MillisecondsToNext(start);
    if (timer >= 0)
        timeout = std::min(timeout, timer);
    if (timeout <= 0)
        return timer == 0; // a timer is due; otherwise there was no time to wait
    // What the compositor sends for the surfaces alone (buffers given back, frames shown) is taken in
    // without ending the wait.
    for (;;) {
        const int64_t left = timeout - int64_t(LinuxClock::Now() - start);
        if (left <= 0)
            break;
        ReadConnection(static_cast<int>(left));
        if (HasNews() || LinuxSignals::Pending())
            return true;
    }
    // Ran its whole time: nothing came, unless a timer cut the wait short and is due now.
    return timeout < static_cast<int64_t>(milliseconds);
}

// A compositor that ends the connection for a fault of the program says why first: that is read if it
// came.
void WaylandWorld::Lost() const {
    wl_display* display = m_connection->Display();
    if (wl_display_get_error(display) == 0 && wl_display_prepare_read(display) == 0) {
        pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
        if (::poll(&fd, 1, 0) > 0)
            wl_display_read_events(display);
        else
            wl_display_cancel_read(display);
    }
    const wl_interface* interface = nullptr;
    uint32_t object = 0;
    const uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
    if (wl_display_get_error(display) == EPROTO && interface)
        std::fprintf(stderr, "quillow: the Wayland compositor ended the connection: error %u of %s\n", code,
                     interface->name);
    else
        std::fputs("quillow: the connection to the Wayland compositor was lost\n", stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace wayland
