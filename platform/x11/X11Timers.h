// Window timers on the monotonic millisecond clock, by the rules of the software side's timer list.
#pragma once

#include "platform/soft/SoftTimers.h"

namespace x11 {

class X11Timers : public soft::SoftTimers {
public:
    // The monotonic clock in milliseconds, wrapping like GetTickCount.
    static DWORD Now();
};

} // namespace x11
