/*
 * Reads the monotonic clock as a wrapping millisecond count.
 */
#include "LinuxClock.h"

#include <time.h>

#include <cstdint>

namespace lnx {

DWORD LinuxClock::Now() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Summed in 64 bits before narrowing: 4294967 s and 296 ms give 0.
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                              static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

} // namespace lnx
