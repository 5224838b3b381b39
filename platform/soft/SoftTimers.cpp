/*
 * Keeps window timers in an unsorted list and finds the next one by scanning it. Times are DWORD
 * milliseconds passed in by the caller, and timers due at the same moment are served by a running
 * order number. Taking a timer reschedules it, so it repeats until it is killed.
 */
#include "platform/soft/SoftTimers.h"

#include <algorithm>

namespace soft {

namespace {

// USER_TIMER_MINIMUM: shorter intervals, zero included, run at this one.
const DWORD kMinimumInterval = 10;

} // namespace

// Window and id together identify a timer: setting an existing pair replaces its interval and
// restarts its wait from now, rather than adding a second one.
void SoftTimers::Set(HWND hWnd, UINT_PTR id, UINT milliseconds, DWORD now) {
    const DWORD interval = std::max<DWORD>(milliseconds, kMinimumInterval);
    const Timer timer{hWnd, id, interval, now + interval, m_nextOrder++};
    for (Timer& existing : m_timers) {
        if (existing.window == hWnd && existing.id == id) {
            existing = timer;
            return;
        }
    }
    m_timers.push_back(timer);
}

void SoftTimers::Kill(HWND hWnd, UINT_PTR id) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == hWnd && t.id == id; }),
                   m_timers.end());
}

void SoftTimers::KillAll(HWND hWnd) {
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.window == hWnd; }),
        m_timers.end());
}

// Index of the timer to serve next, due or not, and -1 when there are none. On equal due times the
// lower order wins, the timer set or taken longest ago.
int SoftTimers::Earliest(DWORD now) const {
    int best = -1;
    for (size_t i = 0; i < m_timers.size(); ++i) {
        const Timer& timer = m_timers[i];
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const int32_t a = Distance(timer.due, now);
        const int32_t b = Distance(m_timers[best].due, now);
        if (a < b || (a == b && timer.order < m_timers[best].order))
            best = static_cast<int>(i);
    }
    return best;
}

std::optional<int32_t> SoftTimers::NextDue(DWORD now) const {
    const int next = Earliest(now);
    if (next < 0)
        return std::nullopt;
    return Distance(m_timers[next].due, now);
}

// -1 means no timer at all, while an overdue one gives 0.
int64_t SoftTimers::MillisecondsToNext(DWORD now) const {
    const std::optional<int32_t> next = NextDue(now);
    return next ? std::max<int32_t>(*next, 0) : -1;
}

std::optional<SoftTimers::Due> SoftTimers::TakeNext(DWORD now) {
    const int next = Earliest(now);
    if (next < 0 || Distance(m_timers[next].due, now) > 0)
        return std::nullopt;
    Timer& timer = m_timers[next];
    const DWORD late = now - timer.due;
    // Moves to the first multiple of the interval after now, so missed ticks merge into one and
    // the rhythm holds: due 100, interval 30, now 175 gives late 75, three steps, due 190.
    timer.due += (late / timer.interval + 1) * timer.interval;
    // A fresh number puts it behind others due at the same time, so a short timer cannot starve
    // them.
    timer.order = m_nextOrder++;
    return Due{timer.window, timer.id};
}

std::vector<SoftTimers::Due> SoftTimers::TakeDue(DWORD now) {
    std::vector<Due> due;
    // A timer taken is due again only after now, so each comes at most once.
    while (const std::optional<Due> next = TakeNext(now))
        due.push_back(*next);
    return due;
}

} // namespace soft
