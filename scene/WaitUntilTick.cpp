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

// The wait itself watches the queue: it returns at once when anything is waiting there and whenever
// something arrives, and the events are then handled. A wait that ran its whole time leaves nothing to
// handle, so the tick is read again straight away. A frame that ran late gets a single event pump and no
// wait.
void WaitUntilTick(const int32_t& target) {
    int32_t left = TicksLeft(target);
    if (left <= 0) {
        plat::DoEvents();
        return;
    }
    do {
        if (plat::WaitForEvents(static_cast<DWORD>(left)))
            plat::DoEvents();
        left = TicksLeft(target);
    } while (left > 0);
}

int32_t TickAfter(int32_t start, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(ms));
}
