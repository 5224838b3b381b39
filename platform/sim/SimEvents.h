// Window events in virtual time: timers and scheduled input, handed to the windows' owners only inside
// DoEvents, in the order they fall due.
#pragma once

#include "SimClock.h"
#include "SimWindows.h"

#include "platform/soft/SoftTimers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sim {

class SimEvents {
public:
    SimEvents(SimClock& clock, SimWindows& windows) : m_clock(clock), m_windows(windows) {}

    void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds);
    void KillTimer(HWND hWnd, UINT_PTR id);
    void KillTimersOf(HWND hWnd);

    // Input, the two requests another program or the system makes of a window: close (WM_CLOSE) and the
    // end of the session (WM_ENDSESSION), and a change of the displays' power, which arrives the same way
    // (x is 1 for on, 0 for off).
    enum class InputKind { MouseMove, MouseDown, KeyDown, Close, EndSession, DisplayPower };
    void ScheduleInput(InputKind kind, DWORD atTick, int x, int y);

    // The monitors changed: every window hears of it at the next DoEvents, once however often it changed.
    void NotifyDisplayChange() { m_displayChanged = true; }

    void OnDoEvents(std::function<void()> hook) { m_doEventsHook = std::move(hook); }
    // The hook, then a pending display change, then every input and timer due now, in time order; at one
    // tick input comes before timers, and each kind in the order it was scheduled. Input goes to the window
    // created last while it exists and is shown (a hidden window gets none); otherwise it is lost. A request
    // goes to that window whether it is shown or not; a change of the displays' power to every window with
    // an owner.
    void DoEvents();
    // Returns at once when something is due (a display change too); otherwise lets the clock run to the
    // earlier of now + ms and the next item. Delivers nothing. False when it let the whole time pass with
    // nothing due.
    bool WaitForEvents(DWORD milliseconds);

    int DoEventsCount() const { return m_doEventsCount; }
    int TimerEventCount() const { return m_timerEventCount; }
    DWORD TotalWaited() const { return m_totalWaited; }

private:
    struct Input {
        InputKind kind;
        DWORD due;
        int x;
        int y;
        uint64_t order;
    };

    // Signed distance from now, so that the order survives the counter's wrap-around.
    int32_t Distance(DWORD due) const { return static_cast<int32_t>(due - m_clock.Tick()); }
    bool Earlier(DWORD dueA, uint64_t orderA, DWORD dueB, uint64_t orderB) const;
    // Lets time pass for a program that polls the clock in a loop instead of waiting.
    void NoticePolling();
    // Index of the earliest input, -1 when there is none.
    int EarliestInput() const;
    // Hands out the earliest item that is due; false when nothing is due.
    bool DeliverNext();
    void Deliver(const Input& input);
    void DeliverDisplayPower(bool on);
    void DeliverDisplayChange();

    SimClock& m_clock;
    SimWindows& m_windows;
    soft::SoftTimers m_timers;
    std::vector<Input> m_inputs;
    uint64_t m_nextOrder = 0;
    bool m_displayChanged = false;
    std::function<void()> m_doEventsHook;
    int m_doEventsCount = 0;
    int m_timerEventCount = 0;
    int m_pollsWithoutTime = 0;
    DWORD m_lastPollTick = 0;
    DWORD m_totalWaited = 0;
};

} // namespace sim
