// Windows, timers, input, the clock and the process of the simulated system.
//
// Simulated time stands still until the program waits (plat::WaitForEvents) or a test moves it
// (sim::SetTick). Events are handed out only by plat::DoEvents, in the order of their due ticks, and input
// goes to the window created last, as long as it is shown: a hidden window gets no input in Windows either.
#include "SimWorld.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

using sim::SimInput;
using sim::SimTimer;
using sim::SimWorld;

namespace {

constexpr DWORD kMinimumTimerInterval = 10; // USER_TIMER_MINIMUM
// A program that polls the clock in a loop instead of waiting would spin for ever on a clock that only
// moves when someone waits; after this many polls in a row each further poll lets a millisecond pass.
constexpr int kPollsBeforeTimeMoves = 10000;

// The tick counter wraps, so ticks compare by their signed distance.
bool IsDue(DWORD at, DWORD now) {
    return static_cast<int32_t>(at - now) <= 0;
}
bool IsEarlier(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) < 0;
}

// The earliest scheduled input (the first scheduled among equals), or inputs.end().
std::vector<SimInput>::iterator EarliestInput(SimWorld& world) {
    return std::min_element(world.inputs.begin(), world.inputs.end(),
                            [](const SimInput& a, const SimInput& b) { return IsEarlier(a.at, b.at); });
}

// The earliest timer (the first set among equals), or timers.end().
std::vector<SimTimer>::iterator EarliestTimer(SimWorld& world) {
    return std::min_element(world.timers.begin(), world.timers.end(),
                            [](const SimTimer& a, const SimTimer& b) { return IsEarlier(a.due, b.due); });
}

void DeliverInput(SimWorld& world, const SimInput& input) {
    sim::SimWindow* target = world.FindWindow(world.lastCreatedWindow);
    if (!target || !target->visible || !target->events) {
        return;
    }
    plat::WindowEvents* events = target->events;
    switch (input.kind) {
    case SimInput::Kind::MouseMove:
        events->OnMouseMove(input.x, input.y);
        break;
    case SimInput::Kind::MouseDown:
        events->OnMouseDown();
        break;
    case SimInput::Kind::KeyDown:
        events->OnKeyDown();
        break;
    }
}

// Hands out the earliest event that is due, if any. The queues are updated before the handler runs, since
// a handler may pump events itself, or end the simulated process by throwing.
bool DeliverNextDueEvent(SimWorld& world) {
    auto input = EarliestInput(world);
    auto timer = EarliestTimer(world);
    const bool inputDue = input != world.inputs.end() && IsDue(input->at, world.tick);
    const bool timerDue = timer != world.timers.end() && IsDue(timer->due, world.tick);
    if (inputDue && (!timerDue || !IsEarlier(timer->due, input->at))) {
        const SimInput event = *input;
        world.inputs.erase(input);
        DeliverInput(world, event);
        return true;
    }
    if (!timerDue) {
        return false;
    }
    // Like WM_TIMER, a timer that fell behind fires once and keeps its rhythm from the time it was set.
    const DWORD missed = (world.tick - timer->due) / timer->interval + 1;
    timer->due += missed * timer->interval;
    const UINT_PTR id = timer->id;
    sim::SimWindow* window = world.FindWindow(timer->window);
    if (window && window->events) {
        window->events->OnTimer(id);
    }
    return true;
}

} // namespace

namespace plat {

HWND CreateSaverWindow(WindowEvents* events, const std::wstring& title) {
    SimWorld& world = SimWorld::Get();
    sim::SimWindow window;
    window.events = events;
    window.className = "QuillowSaverWindow";
    window.title = title;
    window.surface =
        sim::SimSurface(world.screenWidth, world.screenHeight, false, SimWorld::kWindowFrameColor);
    return world.AddWindow(std::move(window));
}

void ShowWindow(HWND hWnd) {
    if (sim::SimWindow* window = SimWorld::Get().FindWindow(hWnd)) {
        window->visible = true;
    }
}

void UpdateWindow(HWND hWnd) {
    // Nothing to do: a simulated window shows what was drawn into it at once.
    (void)hWnd;
}

void DestroyWindow(HWND hWnd) {
    SimWorld& world = SimWorld::Get();
    if (hWnd == world.DesktopWindow() || hWnd == world.TaskbarWindow()) {
        return; // not ours to destroy
    }
    world.timers.erase(std::remove_if(world.timers.begin(), world.timers.end(),
                                      [hWnd](const SimTimer& t) { return t.window == hWnd; }),
                       world.timers.end());
    world.windows.erase(reinterpret_cast<uintptr_t>(hWnd));
}

BOOL IsWindow(HWND hWnd) {
    return SimWorld::Get().FindWindow(hWnd) ? TRUE : FALSE;
}

HWND WindowFromNumber(int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}

void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    SimWorld& world = SimWorld::Get();
    if (!world.FindWindow(hWnd)) {
        return;
    }
    const DWORD interval = std::max<DWORD>(milliseconds, kMinimumTimerInterval);
    for (SimTimer& timer : world.timers) {
        if (timer.window == hWnd && timer.id == id) {
            timer.interval = interval; // setting a timer again starts its interval anew
            timer.due = world.tick + interval;
            return;
        }
    }
    world.timers.push_back(SimTimer{hWnd, id, interval, world.tick + interval});
}

void KillTimer(HWND hWnd, UINT_PTR id) {
    auto& timers = SimWorld::Get().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [=](const SimTimer& t) { return t.window == hWnd && t.id == id; }),
                 timers.end());
}

void DoEvents() {
    SimWorld& world = SimWorld::Get();
    ++world.doEventsCount;
    if (++world.pollsSinceClockMoved > kPollsBeforeTimeMoves) {
        ++world.tick;
    }
    const std::function<void()> hook = world.doEventsHook; // the hook may replace itself
    if (hook) {
        hook();
    }
    while (DeliverNextDueEvent(world)) {
    }
}

void WaitForEvents(DWORD milliseconds) {
    SimWorld& world = SimWorld::Get();
    DWORD wait = milliseconds;
    auto input = EarliestInput(world);
    auto timer = EarliestTimer(world);
    if (input != world.inputs.end()) {
        wait = IsDue(input->at, world.tick) ? 0 : std::min<DWORD>(wait, input->at - world.tick);
    }
    if (timer != world.timers.end()) {
        wait = IsDue(timer->due, world.tick) ? 0 : std::min<DWORD>(wait, timer->due - world.tick);
    }
    world.totalWaited += wait;
    world.Advance(wait);
}

DWORD GetTickCount() {
    return SimWorld::Get().tick;
}

double TimeOfDaySeconds() {
    const SimWorld& world = SimWorld::Get();
    const double elapsed = static_cast<int32_t>(world.tick - world.tickOfTimeOfDay) / 1000.0;
    double seconds = std::fmod(world.timeOfDay + elapsed, 86400.0);
    return seconds < 0 ? seconds + 86400.0 : seconds;
}

double Rnd() {
    return SimWorld::Get().random() / 4294967296.0;
}

void Randomize() {
    // As with the BASIC statement this stands for, the clock is mixed into the state rather than replacing
    // it: two reseeds in the same millisecond must not start the same sequence again.
    SimWorld& world = SimWorld::Get();
    world.random.seed(world.random() ^ world.tick);
}

int ScreenWidth() {
    return SimWorld::Get().screenWidth;
}
int ScreenHeight() {
    return SimWorld::Get().screenHeight;
}
int TwipsPerPixelX() {
    return SimWorld::kTwipsPerPixel;
}
int TwipsPerPixelY() {
    return SimWorld::kTwipsPerPixel;
}

std::wstring CommandLineArguments() {
    return SimWorld::Get().commandLine;
}
std::wstring ExecutableFolder() {
    return SimWorld::Get().executableFolder;
}
bool AnotherInstanceRunning() {
    return SimWorld::Get().anotherInstanceRunning;
}

void ExitProcess(UINT exitCode) {
    throw sim::ProcessExit{exitCode};
}

} // namespace plat
