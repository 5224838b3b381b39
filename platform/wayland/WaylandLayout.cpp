/*
 * Lays the outputs out in two passes: each gets a place from its logical rectangle, then all are
 * shifted so that the main output's corner becomes (0, 0), and the bounds are gathered from the
 * shifted places. The spacing is settled before the first pass, since places without a span depend
 * on it. Nothing is kept between calls: a caller hands the last spacing back in to hold the places
 * still.
 */
#include "WaylandLayout.h"

#include <algorithm>

namespace wayland {

namespace {

size_t PrimaryOf(const std::vector<OutputGeometry>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].logical.left == 0 && outputs[i].logical.top == 0)
            return i;
    return 0;
}

} // namespace

bool WindowLayout::operator==(const WindowLayout& other) const {
    if (bounds != other.bounds || spacing != other.spacing || places.size() != other.places.size())
        return false;
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].rect != other.places[i].rect || places[i].scale != other.places[i].scale ||
            places[i].primary != other.places[i].primary)
            return false;
    return true;
}

int32_t WaylandLayout::Scaled(int32_t n, int32_t scale) {
    // In 64 bits, so the product cannot overflow. Adding half a unit before dividing rounds: 5 at
    // scale 180 is 900, plus 60, over 120 gives 8 (from 7.5), and -5 gives -8.
    const int64_t product = int64_t{n} * scale;
    const int64_t half = kScaleUnit / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / kScaleUnit
                                             : -((-product + half) / kScaleUnit));
}

uint32_t WaylandLayout::Dpi(int32_t scale) {
    return static_cast<uint32_t>(std::max(1, Scaled(96, scale)));
}

WindowLayout WaylandLayout::Arrange(const std::vector<OutputGeometry>& outputs, bool span, int32_t spacing) {
    WindowLayout layout;
    if (outputs.empty())
        return layout;
    const size_t primary = PrimaryOf(outputs);
    layout.spacing = std::max(spacing, 1);
    // Each scale is rounded up to a whole number: 180 gives 299 / 120 = 2, while 120 gives 1.
    for (const OutputGeometry& output : outputs)
        layout.spacing = std::max(layout.spacing, (output.scale + kScaleUnit - 1) / kScaleUnit);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const PixelRect& logical = outputs[i].logical;
        OutputPlace place;
        place.primary = i == primary;
        if (span) {
            place.scale = outputs[primary].scale;
            // The edges are scaled, not the sizes, so outputs that share a logical edge share the
            // pixel edge too, with no gap or overlap from rounding.
            place.rect = PixelRect{Scaled(logical.left, place.scale), Scaled(logical.top, place.scale),
                                   Scaled(logical.right, place.scale), Scaled(logical.bottom, place.scale)};
        } else {
            place.scale = outputs[i].scale;
            place.rect =
                PixelRect::At(logical.left * layout.spacing, logical.top * layout.spacing,
                              Scaled(logical.Width(), place.scale), Scaled(logical.Height(), place.scale));
        }
        layout.places.push_back(place);
    }
    // The main output's top-left pixel is the window's origin.
    const LONG dx = layout.places[primary].rect.left;
    const LONG dy = layout.places[primary].rect.top;
    layout.bounds = PixelRect{};
    for (size_t i = 0; i < layout.places.size(); ++i) {
        PixelRect& r = layout.places[i].rect;
        r = PixelRect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
        layout.bounds = i == 0 ? r : layout.bounds.Union(r);
    }
    return layout;
}

} // namespace wayland
