/*
 * Keeps a list of window timers and tells which are due and how long to wait for the next. The
 * current time is passed in by the caller, so one reading can serve a whole round. Times are
 * 32-bit milliseconds that wrap, which is why they are compared by Distance rather than directly.
 */
#include "X11Timers.h"

#include <time.h>

#include <algorithm>

namespace x11 {

namespace {

// USER_TIMER_MINIMUM: shorter intervals, zero included, run at this one.
const DWORD kMinimumInterval = 10;

} // namespace

DWORD X11Timers::Now() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                              static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

void X11Timers::Set(HWND hWnd, UINT_PTR id, UINT milliseconds, DWORD now) {
    const DWORD interval = std::max<DWORD>(milliseconds, kMinimumInterval);
    // Killing first also keeps at most one entry for a window and id.
    Kill(hWnd, id); // setting a timer again starts its interval anew
    m_timers.push_back(Timer{hWnd, id, interval, now + interval});
}

void X11Timers::Kill(HWND hWnd, UINT_PTR id) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == hWnd && t.id == id; }),
                   m_timers.end());
}

void X11Timers::KillAll(HWND hWnd) {
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.window == hWnd; }),
        m_timers.end());
}

// Gives -1 without timers and 0 when one is overdue.
int64_t X11Timers::MillisecondsToNext(DWORD now) const {
    int64_t next = -1;
    for (const Timer& timer : m_timers) {
        const int64_t left = std::max<int32_t>(Distance(timer.due, now), 0);
        if (next < 0 || left < next)
            next = left;
    }
    return next;
}

std::vector<X11Timers::Due> X11Timers::TakeDue(DWORD now) {
    std::vector<Timer*> due;
    for (Timer& timer : m_timers)
        if (Distance(timer.due, now) <= 0)
            due.push_back(&timer);
    // Longest overdue first; equal times keep their order in the list.
    std::stable_sort(due.begin(), due.end(), [now](const Timer* a, const Timer* b) {
        return Distance(a->due, now) < Distance(b->due, now);
    });
    std::vector<Due> result;
    for (Timer* timer : due) {
        const DWORD late = now - timer->due;
        // Missed periods are skipped, not made up for, and the rhythm is kept. With due 1000,
        // interval 100 and now 1250, late is 250, three intervals are added and the next is due at
        // 1300.
        timer->due += (late / timer->interval + 1) * timer->interval;
        result.push_back(Due{timer->window, timer->id});
    }
    return result;
}

} // namespace x11
