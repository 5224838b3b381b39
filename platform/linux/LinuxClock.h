// The clock of the Linux program: the monotonic clock in milliseconds, wrapping like GetTickCount. It paces
// the frames and the window timers of every display system.
#pragma once

#include "platform/soft/PlatformTypes.h"

namespace lnx {

class LinuxClock {
public:
    static DWORD Now();
};

} // namespace lnx
