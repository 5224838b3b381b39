// The parts of a surface that changed in one frame, kept as a small set of rectangles. Each copy costs a
// call whose price outweighs that of many pixels, so a rectangle that overlaps or nearly touches another
// is joined with it into the box bounding both, as long as that box holds few pixels that neither of them
// holds. Rectangles whose box would hold many such pixels stay apart even where they overlap (a thin
// cross stays two bars).
#pragma once

#include "platform/PixelRect.h"

#include <cstdint>
#include <vector>

class RectSet {
public:
    // Pixels a joined box may hold beyond the two rectangles it replaces, unless told otherwise. Joining
    // saves a copy from the background and a copy to the window, but every wasted pixel is copied twice;
    // measured under wine, calls and pixels cost the same at about this many (a 64 x 64 square). Boxes four
    // times as wasteful save a few more calls and cost more processor time.
    static const int64_t kDefaultMaxWastedPixels = 4096;

    explicit RectSet(int64_t maxWastedPixels = kDefaultMaxWastedPixels);

    void Clear() { m_rects.clear(); }
    // Adds a rectangle, joining it with every one it is worth joining; an empty rectangle adds nothing.
    void Add(const PixelRect& rect);
    // No two of them are worth joining; they may overlap. Their order is of no meaning.
    const std::vector<PixelRect>& Rects() const { return m_rects; }

    bool WorthJoining(const PixelRect& a, const PixelRect& b) const;

private:
    int64_t m_maxWastedPixels;
    std::vector<PixelRect> m_rects;
};
