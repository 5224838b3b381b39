// Window timers on a millisecond counter that wraps like GetTickCount: each fires once per interval while it
// is set; one that fell behind fires once and keeps its rhythm, as the system's timers do. Timers due at
// the same time fire in the order they were set or last fired.
#pragma once

#include "platform/soft/PlatformTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace soft {

class SoftTimers {
public:
    struct Due {
        HWND window;
        UINT_PTR id;
    };

    // Setting a timer again starts its interval anew. Shorter intervals than the system's least, zero
    // included, run at that least.
    void Set(HWND hWnd, UINT_PTR id, UINT milliseconds, DWORD now);
    void Kill(HWND hWnd, UINT_PTR id);
    void KillAll(HWND hWnd);
    // Milliseconds from now to the earliest timer's time, negative when it is late; nothing when no timer
    // is set.
    std::optional<int32_t> NextDue(DWORD now) const;
    // Milliseconds until the next timer falls due (0 when one is due), or -1 when there is none.
    int64_t MillisecondsToNext(DWORD now) const;
    // The earliest timer due now, moved on to its next time; nothing when none is due.
    std::optional<Due> TakeNext(DWORD now);
    // Every timer due now, earliest first, each moved on to its next time.
    std::vector<Due> TakeDue(DWORD now);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        DWORD interval;
        DWORD due;
        uint64_t order;
    };
    // Signed distance from now, so that the order survives the counter's wrap-around.
    static int32_t Distance(DWORD due, DWORD now) { return static_cast<int32_t>(due - now); }
    // Index of the earliest timer, -1 when there is none.
    int Earliest(DWORD now) const;

    std::vector<Timer> m_timers;
    uint64_t m_nextOrder = 0;
};

} // namespace soft
