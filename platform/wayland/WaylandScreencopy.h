// A picture of one output through the compositor's screencopy (zwlr_screencopy_manager_v1), without the
// cursor, made into the output's pixels on the logical desktop. It waits for the compositor on a queue of
// its own, so that nothing else is handled meanwhile.
#pragma once

#include "WaylandConnection.h"

#include "platform/soft/SoftSurface.h"

#include <optional>

namespace wayland {

class WaylandScreencopy {
public:
    // Nothing when the compositor offers no screencopy, cannot copy the output or the connection fails.
    static std::optional<soft::SoftSurface> Capture(WaylandConnection& connection, wl_output* output,
                                                    int32_t transform);
};

} // namespace wayland
