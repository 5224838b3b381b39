// A picture of one output as the compositor's screencopy gives it, made into what the saver needs: the
// output's pixels as they lie on the logical desktop (the output's transform undone, rows in order), and
// then fitted to the size of the output's place in the saver window.
#pragma once

#include "platform/soft/SoftSurface.h"

#include <cstdint>
#include <optional>

namespace wayland {

class OutputPicture {
public:
    // The frame's pixels (width x height, stride bytes a row, in the wl_shm format given; rows bottom
    // first when yInverted) turned by the inverse of the output's wl_output transform. Nothing for a format
    // other than the 32-bit ones with 8-bit channels.
    static std::optional<soft::SoftSurface> FromFrame(const uint8_t* data, int width, int height, int stride,
                                                      uint32_t format, bool yInverted, int32_t transform);
    // The picture at width x height: each pixel the mean of the pixels it covers (at least the nearest).
    static soft::SoftSurface Fit(const soft::SoftSurface& picture, int width, int height);
};

} // namespace wayland
