// Window timers on the monotonic millisecond clock: each fires once per interval while its window lives;
// one that fell behind fires once and keeps its rhythm, as the system's timers do.
#pragma once

#include "platform/soft/PlatformTypes.h"

#include <cstdint>
#include <vector>

namespace x11 {

class X11Timers {
public:
    struct Due {
        HWND window;
        UINT_PTR id;
    };

    // The monotonic clock in milliseconds, wrapping like GetTickCount.
    static DWORD Now();

    void Set(HWND hWnd, UINT_PTR id, UINT milliseconds, DWORD now);
    void Kill(HWND hWnd, UINT_PTR id);
    void KillAll(HWND hWnd);
    // Milliseconds until the next timer falls due (0 when one is due), or -1 when there is none.
    int64_t MillisecondsToNext(DWORD now) const;
    // The timers due now, earliest first, each moved on to its next time.
    std::vector<Due> TakeDue(DWORD now);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        DWORD interval;
        DWORD due;
    };
    static int32_t Distance(DWORD due, DWORD now) { return static_cast<int32_t>(due - now); }

    std::vector<Timer> m_timers;
};

} // namespace x11
