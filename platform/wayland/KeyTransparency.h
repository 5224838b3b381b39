// Where the compositor offers no picture of the desktop, the saver's window lets the live desktop show
// through: the desktop picture the scenes are built on is pure green, the sheets' own transparent colour,
// which no sprite ever shows, and before the window's pixels go to the compositor every pixel drawn since
// the last time becomes transparent where it is that green and opaque everywhere else (premultiplied
// alpha, as wl_shm's ARGB8888 holds it).
#pragma once

#include "platform/PixelRect.h"

#include <cstdint>
#include <vector>

namespace wayland {

class KeyTransparency {
public:
    static constexpr uint32_t kKey = 0x00FF00; // the same in either channel order

    // Turns every pixel that lies in any of the rectangles exactly once, however they overlap: a pixel
    // turned already cannot be told from one drawn black.
    static void Apply(uint32_t* pixels, int stride, const std::vector<PixelRect>& rects);
};

} // namespace wayland
