#include "SimEvents.h"
#include "platform/Windowing.h"

#include <algorithm>

namespace sim {

namespace {

// A program that polls instead of waiting would spin for ever on a clock that only moves when someone
// waits: after this many polls in a row at one tick, each further poll lets a millisecond pass.
const int kPollsBeforeTimeMoves = 10000;

} // namespace

void SimEvents::SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    if (m_windows.Exists(hWnd))
        m_timers.Set(hWnd, id, milliseconds, m_clock.Tick());
}

void SimEvents::KillTimer(HWND hWnd, UINT_PTR id) {
    m_timers.Kill(hWnd, id);
}

void SimEvents::KillTimersOf(HWND hWnd) {
    m_timers.KillAll(hWnd);
}

void SimEvents::ScheduleInput(InputKind kind, DWORD atTick, int x, int y) {
    m_inputs.push_back(Input{kind, atTick, x, y, m_nextOrder++});
}

void SimEvents::DoEvents() {
    ++m_doEventsCount;
    NoticePolling();
    // A copy: the hook may set another hook while it runs.
    const std::function<void()> hook = m_doEventsHook;
    if (hook)
        hook();
    DeliverDisplayChange();
    while (DeliverNext()) {
    }
}

void SimEvents::DeliverDisplayChange() {
    if (!m_displayChanged)
        return;
    m_displayChanged = false;
    // Handles, not owners: a handler may destroy windows or end the simulated process.
    for (HWND hWnd : m_windows.All())
        if (plat::WindowEvents* events = m_windows.EventsOf(hWnd))
            events->OnDisplayChange();
}

bool SimEvents::WaitForEvents(DWORD milliseconds) {
    if (m_displayChanged)
        return true;
    DWORD wait = milliseconds;
    bool itemEndsWait = false;
    const std::optional<int32_t> timer = m_timers.NextDue(m_clock.Tick());
    const int input = EarliestInput();
    for (const int32_t distance :
         {timer ? *timer : INT32_MAX, input >= 0 ? Distance(m_inputs[input].due) : INT32_MAX}) {
        if (distance <= 0)
            return true;
        if (static_cast<DWORD>(distance) <= wait) {
            wait = static_cast<DWORD>(distance);
            itemEndsWait = true;
        }
    }
    m_clock.Advance(wait);
    m_totalWaited += wait;
    return itemEndsWait;
}

void SimEvents::NoticePolling() {
    if (m_clock.Tick() != m_lastPollTick) {
        m_lastPollTick = m_clock.Tick();
        m_pollsWithoutTime = 0;
    } else if (++m_pollsWithoutTime > kPollsBeforeTimeMoves) {
        m_clock.Advance(1);
        m_lastPollTick = m_clock.Tick();
    }
}

bool SimEvents::Earlier(DWORD dueA, uint64_t orderA, DWORD dueB, uint64_t orderB) const {
    const int32_t a = Distance(dueA);
    const int32_t b = Distance(dueB);
    return a != b ? a < b : orderA < orderB;
}

int SimEvents::EarliestInput() const {
    int best = -1;
    for (size_t i = 0; i < m_inputs.size(); ++i)
        if (best < 0 || Earlier(m_inputs[i].due, m_inputs[i].order, m_inputs[best].due, m_inputs[best].order))
            best = static_cast<int>(i);
    return best;
}

bool SimEvents::DeliverNext() {
    const std::optional<int32_t> timer = m_timers.NextDue(m_clock.Tick());
    const int input = EarliestInput();
    const bool timerDue = timer && *timer <= 0;
    const bool inputDue = input >= 0 && Distance(m_inputs[input].due) <= 0;
    if (!timerDue && !inputDue)
        return false;

    // Queues are brought up to date before a handler runs: it may pump events itself, destroy its window
    // or end the simulated process by throwing.
    if (inputDue && (!timerDue || Distance(m_inputs[input].due) <= *timer)) {
        const Input event = m_inputs[input];
        m_inputs.erase(m_inputs.begin() + input);
        Deliver(event);
        return true;
    }
    const soft::SoftTimers::Due due = *m_timers.TakeNext(m_clock.Tick());
    ++m_timerEventCount;
    if (plat::WindowEvents* events = m_windows.EventsOf(due.window))
        events->OnTimer(due.id);
    return true;
}

void SimEvents::Deliver(const Input& input) {
    if (input.kind == InputKind::DisplayPower) {
        DeliverDisplayPower(input.x != 0);
        return;
    }
    const HWND target = m_windows.LastCreated();
    const bool request = input.kind == InputKind::Close || input.kind == InputKind::EndSession;
    plat::WindowEvents* events =
        request || m_windows.IsVisible(target) ? m_windows.EventsOf(target) : nullptr;
    if (!events)
        return; // no window to take it: the input is lost
    switch (input.kind) {
    case InputKind::MouseMove:
        events->OnMouseMove(input.x, input.y);
        break;
    case InputKind::MouseDown:
        events->OnMouseDown();
        break;
    case InputKind::KeyDown:
        events->OnKeyDown();
        break;
    case InputKind::Close:
        events->OnClose();
        break;
    case InputKind::EndSession:
        events->OnEndSession();
        break;
    case InputKind::DisplayPower:
        break;
    }
}

void SimEvents::DeliverDisplayPower(bool on) {
    // A handler may destroy windows: each is looked up again before it hears of the change.
    for (const HWND window : m_windows.WindowsWithOwners())
        if (plat::WindowEvents* events = m_windows.EventsOf(window))
            events->OnDisplayPower(on);
}

} // namespace sim
