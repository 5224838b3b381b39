#include "SimSurface.h"

#include <algorithm>

namespace sim {

SimSurface::SimSurface(int width, int height, bool mono, COLORREF fill)
    : m_width(width), m_height(height), m_mono(mono),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {
    Fill(fill);
}

void SimSurface::Fill(COLORREF color) {
    std::fill(m_pixels.begin(), m_pixels.end(), Representable(color));
}

COLORREF SimSurface::Representable(COLORREF color) const {
    color &= 0xFFFFFF;
    if (!m_mono) {
        return color;
    }
    // A one-bit bitmap keeps whichever of black and white is nearer (by the distance of the RGB values),
    // as GDI does for SetPixel; the halfway point falls between two sums, so there are no ties.
    int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    return 2 * sum > 3 * 255 ? kWhite : kBlack;
}

} // namespace sim
