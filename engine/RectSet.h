// The parts of a surface that changed in one frame, kept as a small set of rectangles. Each copy to the
// window costs a call whose price outweighs that of many pixels, so a rectangle that overlaps or nearly
// touches another is joined with it into the box bounding both, as long as that box holds few pixels
// that neither of them holds.
#pragma once

#include "engine/PixelRect.h"

#include <cstdint>
#include <vector>

class RectSet {
public:
    // Pixels a joined box may hold beyond the two rectangles it replaces, unless told otherwise: under
    // wine a copy to the window costs about as much as copying this many pixels (a 128 x 128 square), so
    // a box that wastes less is cheaper than a second call.
    static const int64_t kDefaultMaxWastedPixels = 16384;

    explicit RectSet(int64_t maxWastedPixels = kDefaultMaxWastedPixels);

    void Clear() { m_rects.clear(); }
    // Adds a rectangle, joining it with every one it is worth joining; an empty rectangle adds nothing.
    void Add(const PixelRect& rect);
    // No two of them overlap or are worth joining; their order is of no meaning.
    const std::vector<PixelRect>& Rects() const { return m_rects; }

    bool WorthJoining(const PixelRect& a, const PixelRect& b) const;

private:
    int64_t m_maxWastedPixels;
    std::vector<PixelRect> m_rects;
};
