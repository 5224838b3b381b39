#include "scene/WaitUntilTick.h"

#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"

namespace {

// Milliseconds from now until target; zero or less once it has been reached.
int32_t TicksLeft(int32_t target) {
    uint32_t difference = static_cast<uint32_t>(target) - static_cast<uint32_t>(plat::GetTickCount());
    return static_cast<int32_t>(difference);
}

} // namespace

void WaitUntilTick(const int32_t& target) {
    for (;;) {
        plat::DoEvents();
        int32_t left = TicksLeft(target);
        if (left <= 0)
            return;
        plat::WaitForEvents(static_cast<DWORD>(left));
    }
}

int32_t TickAfter(int32_t start, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(ms));
}
