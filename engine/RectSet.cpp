#include "engine/RectSet.h"

namespace {

// Room for every rectangle of a frame of the scene, so that frames do not allocate.
const size_t kExpectedRects = 64;

} // namespace

RectSet::RectSet(int64_t maxWastedPixels) : m_maxWastedPixels(maxWastedPixels) {
    m_rects.reserve(kExpectedRects);
}

void RectSet::Add(const PixelRect& rect) {
    if (rect.Empty())
        return;
    PixelRect joined = rect;
    // A joined box may now be worth joining with rectangles it passed over before: look again from the
    // start. The box only grows, so this ends.
    for (size_t i = 0; i < m_rects.size();) {
        if (WorthJoining(joined, m_rects[i])) {
            joined = joined.Union(m_rects[i]);
            m_rects[i] = m_rects.back();
            m_rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    m_rects.push_back(joined);
}

bool RectSet::WorthJoining(const PixelRect& a, const PixelRect& b) const {
    const int64_t covered = a.Area() + b.Area() - a.Intersection(b).Area();
    return a.Union(b).Area() - covered <= m_maxWastedPixels;
}
