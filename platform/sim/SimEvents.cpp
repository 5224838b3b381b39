#include "SimEvents.h"

#include <algorithm>

namespace sim {

namespace {

// USER_TIMER_MINIMUM: shorter intervals, zero included, run at this one.
const DWORD kMinimumTimerInterval = 10;
// A program that polls instead of waiting would spin for ever on a clock that only moves when someone
// waits: after this many polls in a row at one tick, each further poll lets a millisecond pass.
const int kPollsBeforeTimeMoves = 10000;

} // namespace

void SimEvents::SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    if (!m_windows.Exists(hWnd))
        return;
    const DWORD interval = std::max<DWORD>(milliseconds, kMinimumTimerInterval);
    const DWORD due = m_clock.Tick() + interval;
    // Setting a timer again starts its interval anew.
    for (Timer& timer : m_timers) {
        if (timer.window == hWnd && timer.id == id) {
            timer = Timer{hWnd, id, interval, due, m_nextOrder++};
            return;
        }
    }
    m_timers.push_back(Timer{hWnd, id, interval, due, m_nextOrder++});
}

void SimEvents::KillTimer(HWND hWnd, UINT_PTR id) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == hWnd && t.id == id; }),
                   m_timers.end());
}

void SimEvents::KillTimersOf(HWND hWnd) {
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.window == hWnd; }),
        m_timers.end());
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

void SimEvents::WaitForEvents(DWORD milliseconds) {
    DWORD wait = milliseconds;
    const int timer = EarliestTimer();
    const int input = EarliestInput();
    for (const int32_t distance : {timer >= 0 ? Distance(m_timers[timer].due) : INT32_MAX,
                                   input >= 0 ? Distance(m_inputs[input].due) : INT32_MAX}) {
        if (distance <= 0)
            return;
        wait = std::min(wait, static_cast<DWORD>(distance));
    }
    m_clock.Advance(wait);
    m_totalWaited += wait;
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

int SimEvents::EarliestTimer() const {
    int best = -1;
    for (size_t i = 0; i < m_timers.size(); ++i)
        if (best < 0 || Earlier(m_timers[i].due, m_timers[i].order, m_timers[best].due, m_timers[best].order))
            best = static_cast<int>(i);
    return best;
}

int SimEvents::EarliestInput() const {
    int best = -1;
    for (size_t i = 0; i < m_inputs.size(); ++i)
        if (best < 0 || Earlier(m_inputs[i].due, m_inputs[i].order, m_inputs[best].due, m_inputs[best].order))
            best = static_cast<int>(i);
    return best;
}

bool SimEvents::DeliverNext() {
    const int timer = EarliestTimer();
    const int input = EarliestInput();
    const bool timerDue = timer >= 0 && Distance(m_timers[timer].due) <= 0;
    const bool inputDue = input >= 0 && Distance(m_inputs[input].due) <= 0;
    if (!timerDue && !inputDue)
        return false;

    // Queues are brought up to date before a handler runs: it may pump events itself, destroy its window
    // or end the simulated process by throwing.
    if (inputDue && (!timerDue || Distance(m_inputs[input].due) <= Distance(m_timers[timer].due))) {
        const Input event = m_inputs[input];
        m_inputs.erase(m_inputs.begin() + input);
        Deliver(event);
        return true;
    }
    Timer& due = m_timers[timer];
    // Like WM_TIMER, a timer that fell behind fires once and keeps its rhythm.
    const DWORD late = m_clock.Tick() - due.due;
    due.due += (late / due.interval + 1) * due.interval;
    due.order = m_nextOrder++;
    const HWND window = due.window;
    const UINT_PTR id = due.id;
    ++m_timerEventCount;
    if (plat::WindowEvents* events = m_windows.EventsOf(window))
        events->OnTimer(id);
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
