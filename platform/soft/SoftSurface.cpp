/*
 * Pixel storage for surfaces that own their pixels and for surfaces laid over memory owned
 * elsewhere. Drawing goes through m_data, which points into m_pixels in the first case and at the
 * foreign memory in the second, so the two must change together.
 */
#include "SoftSurface.h"

#include <algorithm>

namespace soft {

SoftSurface::SoftSurface(int width, int height, bool mono)
    : m_width(width), m_height(height), m_mono(mono),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kBlack), m_data(m_pixels.data()) {}

SoftSurface::SoftSurface(int width, int height, uint32_t* pixels, ChannelOrder order)
    : m_width(width), m_height(height), m_mono(false), m_order(order), m_data(pixels) {
    static_assert(sizeof(COLORREF) == sizeof(uint32_t), "a pixel is 32 bits");
}

// Reads through m_data, so copying a surface over foreign pixels yields one with its own, in the
// same channel order. A surface whose pixels were dropped gives a copy without pixels.
SoftSurface::SoftSurface(const SoftSurface& other)
    : m_width(other.m_width), m_height(other.m_height), m_mono(other.m_mono), m_order(other.m_order),
      m_pixels(other.m_data, other.m_data ? other.m_data + static_cast<size_t>(other.m_width) * other.m_height
                                          : other.m_data),
      m_data(other.m_data ? m_pixels.data() : nullptr) {}

SoftSurface& SoftSurface::operator=(const SoftSurface& other) {
    if (this != &other)
        *this = SoftSurface(other);
    return *this;
}

void SoftSurface::Fill(COLORREF color) {
    std::fill(m_data, m_data + static_cast<size_t>(m_width) * m_height, InOrder(Stored(color), m_order));
}

void SoftSurface::DropPixels() {
    if (m_pixels.empty())
        return; // someone else's pixels stay where they are
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<COLORREF>().swap(m_pixels);
    m_data = nullptr;
}

void SoftSurface::RestorePixels() {
    if (HasPixels())
        return;
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), kBlack);
    m_data = m_pixels.data();
}

COLORREF SoftSurface::Stored(COLORREF color) const {
    color &= kRgbBits;
    if (!m_mono)
        return color;
    // Nearest by squared distance, as the system matches a colour against a one-bit bitmap's two entries:
    // white wins exactly when the channels add up to more than 3 * 255 / 2.
    const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    // Grey 128 sums to 384, and 768 > 765 gives white; grey 127 gives 762, so black.
    return sum * 2 > 3 * 255 ? kWhite : kBlack;
}

} // namespace soft
