/*
 * Rewrites drawn pixels in place as transparent or opaque. Apply cuts the rectangles at every top
 * and bottom edge into bands, merges the horizontal spans within each band, and hands each merged
 * span to TurnSpan row by row, so overlaps are gone before a pixel is touched. Nothing is clipped
 * here: rectangles must lie inside the pixel buffer, and stride counts pixels, not bytes.
 */
#include "KeyTransparency.h"

#include <algorithm>

namespace wayland {

namespace {

void TurnSpan(uint32_t* row, LONG left, LONG right) {
    for (LONG x = left; x < right; ++x) {
        const uint32_t rgb = row[x] & 0xFFFFFF;
        // A second pass would break this: the key becomes 0, and 0 would then come out as
        // 0xFF000000, opaque black.
        row[x] = rgb == KeyTransparency::kKey ? 0 : 0xFF000000 | rgb;
    }
}

} // namespace

// Bands of rows that the same rectangles cross; in each band, the spans of those rectangles joined.
void KeyTransparency::Apply(uint32_t* pixels, int stride, const std::vector<PixelRect>& rects) {
    std::vector<LONG> edges;
    for (const PixelRect& r : rects) {
        if (r.Empty())
            continue;
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<LONG, LONG>> spans;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const LONG top = edges[band];
        const LONG bottom = edges[band + 1];
        spans.clear();
        for (const PixelRect& r : rects)
            if (!r.Empty() && r.top <= top && r.bottom >= bottom)
                spans.emplace_back(r.left, r.right);
        if (spans.empty())
            continue;
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<LONG, LONG>> joined = {spans.front()};
        // Sorted by left edge, a span can only extend the last joined one or start a new one:
        // [0,10), [5,20), [30,40) give [0,20) and [30,40).
        for (const auto& span : spans) {
            if (span.first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, span.second);
            else
                joined.push_back(span);
        }
        for (LONG y = top; y < bottom; ++y)
            for (const auto& span : joined)
                TurnSpan(pixels + size_t(y) * size_t(stride), span.first, span.second);
    }
}

} // namespace wayland
