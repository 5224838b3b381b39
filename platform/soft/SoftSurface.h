// The pixels behind a simulated bitmap, window or screen.
//
// Colour and monochrome surfaces share one representation, a colour reference 0x00BBGGRR per pixel; a
// monochrome surface only ever holds black (bit 0) or white (bit 1). The raster operations work on the
// bits, so AND, OR and XOR of black and white stay black and white and one code path serves both kinds.
#pragma once

#include "PlatformTypes.h"

#include <cstddef>
#include <vector>

namespace soft {

class SoftSurface {
public:
    static constexpr COLORREF kBlack = 0x000000;
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kRgbBits = 0xFFFFFF;

    // width x height pixels of black, as new bitmaps come from the system (it gives them zeros).
    SoftSurface(int width, int height, bool mono);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsMono() const { return m_mono; }
    int BitsPerPixel() const { return m_mono ? 1 : 32; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Unchecked: callers clip first.
    COLORREF At(int x, int y) const { return m_pixels[Index(x, y)]; }
    void Set(int x, int y, COLORREF color) { m_pixels[Index(x, y)] = color; }
    COLORREF* Row(int y) { return &m_pixels[Index(0, y)]; }
    const COLORREF* Row(int y) const { return &m_pixels[Index(0, y)]; }

    void Fill(COLORREF color);
    // The colour a pixel of this surface holds when it is set to the given colour: its 24 RGB bits, and on
    // a monochrome surface the nearer of black and white.
    COLORREF Stored(COLORREF color) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + x; }

    int m_width;
    int m_height;
    bool m_mono;
    std::vector<COLORREF> m_pixels;
};

} // namespace soft
