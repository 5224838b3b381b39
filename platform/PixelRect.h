// A rectangle of whole pixels, as the drawing reckons with them on every side: left and top lie inside,
// right and bottom just outside, so an empty rectangle has no width or no height.
#pragma once

#include "PlatformTypes.h" // LONG, for the chosen side

#include <algorithm>
#include <cstdint>

struct PixelRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    // The width x height rectangle with its top-left pixel at (x, y).
    static PixelRect At(LONG x, LONG y, LONG width, LONG height) {
        return PixelRect{x, y, static_cast<LONG>(int64_t{x} + width), static_cast<LONG>(int64_t{y} + height)};
    }

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    int64_t Area() const { return Empty() ? 0 : int64_t{Width()} * Height(); }
    bool Intersects(const PixelRect& other) const { return !Intersection(other).Empty(); }

    PixelRect Intersection(const PixelRect& other) const {
        return PixelRect{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                         std::min(bottom, other.bottom)};
    }
    // The smallest rectangle holding both.
    PixelRect Union(const PixelRect& other) const {
        return PixelRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                         std::max(bottom, other.bottom)};
    }
    bool operator==(const PixelRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const PixelRect& other) const { return !(*this == other); }
};
