// The pixels behind a simulated bitmap, window or screen.
//
// Colour and monochrome surfaces share one representation: every pixel is a colour reference 0x00BBGGRR,
// and a monochrome surface only ever holds black (bit 0) or white (bit 1). The raster operations are
// bitwise, so AND, OR and XOR of black and white stay black and white and one code path serves both.
#pragma once

#include "PlatformTypes.h"

#include <cstddef>
#include <vector>

namespace sim {

class SimSurface {
public:
    SimSurface() = default;
    SimSurface(int width, int height, bool mono, COLORREF fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsMono() const { return m_mono; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Unchecked: callers clip first.
    COLORREF At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    void Set(int x, int y, COLORREF color) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = color; }

    void Fill(COLORREF color);
    // The colour a pixel of this surface actually stores when asked to hold the given colour.
    COLORREF Representable(COLORREF color) const;

private:
    int m_width = 0;
    int m_height = 0;
    bool m_mono = false;
    std::vector<COLORREF> m_pixels;
};

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// Larger requests fail like an allocation the system refuses: 16 M pixels is four 2048 x 2048 screens.
constexpr long long kMaxSurfacePixels = 1LL << 24;

} // namespace sim
