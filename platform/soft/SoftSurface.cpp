#include "SoftSurface.h"

#include <algorithm>

namespace soft {

SoftSurface::SoftSurface(int width, int height, bool mono)
    : m_width(width), m_height(height), m_mono(mono),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kBlack) {}

void SoftSurface::Fill(COLORREF color) {
    std::fill(m_pixels.begin(), m_pixels.end(), Stored(color));
}

COLORREF SoftSurface::Stored(COLORREF color) const {
    color &= kRgbBits;
    if (!m_mono)
        return color;
    // Nearest by squared distance, as the system matches a colour against a one-bit bitmap's two entries:
    // white wins exactly when the channels add up to more than 3 * 255 / 2.
    const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    return sum * 2 > 3 * 255 ? kWhite : kBlack;
}

} // namespace soft
