// The lnx:: control calls: forwarded to the running world.
#include "Linux.h"

#include "LinuxSignals.h"
#include "LinuxWorld.h"

namespace lnx {

void Stop() {
    LinuxWorld::Stop();
}

bool Started() {
    return LinuxWorld::Current() != nullptr;
}

void OnEndRequest(std::function<void()> handler) {
    LinuxWorld::Get().OnEndRequest(std::move(handler));
}

void CatchEndSignals() {
    LinuxSignals::Install();
}

} // namespace lnx
