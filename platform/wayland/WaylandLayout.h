// Where each output lies in the saver window, and at which size its buffers are drawn: a pure decision on
// the outputs' logical rectangles and scales, so that it can be tested on its own.
//
// The window's pixels are buffer pixels, and no two outputs share any. A scene on each output (or the main
// one alone) is drawn at the output's own scale: its buffer is its logical size times its scale, as many
// pixels as the output shows. Outputs keep the compositor's arrangement: each lies at its logical place
// times the layout's spacing, the smallest whole number at least as large as every scale (and never smaller
// than a spacing given, so that the places stay where they were while the saver runs): an output's buffer
// then never reaches into its neighbour's place. One scene across all outputs is drawn at the main output's
// scale: every output's part of the window is its logical rectangle times that scale, and the compositor
// shows it at the output's own.
//
// The main output is the one at the logical origin, else the first announced. Its top-left pixel is the
// window's (0, 0); the others may lie left of or above it.
#pragma once

#include "platform/PixelRect.h"

#include <cstdint>
#include <vector>

namespace wayland {

// Scales in 120ths, as fractional scales are told (120: 100%).
const int32_t kScaleUnit = 120;

struct OutputGeometry {
    PixelRect logical; // in the compositor's logical coordinates
    int32_t scale;     // 120ths
};

struct OutputPlace {
    PixelRect rect; // in the window: its size is the buffer's
    int32_t scale;  // 120ths: the scale the buffer is drawn at
    bool primary;
};

struct WindowLayout {
    std::vector<OutputPlace> places; // in the order of the outputs given
    PixelRect bounds;                // bounds every place (the window's area)
    int32_t spacing = 1;             // whole: the spacing the places were laid out with
    bool operator==(const WindowLayout& other) const;
    bool operator!=(const WindowLayout& other) const { return !(*this == other); }
};

class WaylandLayout {
public:
    // span: one scene across all outputs. spacing: the least spacing to use (the last layout's, to keep
    // places where they were).
    static WindowLayout Arrange(const std::vector<OutputGeometry>& outputs, bool span, int32_t spacing = 1);
    // n * scale / 120, rounded half away from zero.
    static int32_t Scaled(int32_t n, int32_t scale);
    // The DPI that buffers of the scale show: 96 at 100%.
    static uint32_t Dpi(int32_t scale);
};

} // namespace wayland
