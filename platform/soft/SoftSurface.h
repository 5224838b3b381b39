// The pixels behind a simulated bitmap, window or screen.
//
// Colour and monochrome surfaces share one representation, a colour reference 0x00BBGGRR per pixel; a
// monochrome surface only ever holds black (bit 0) or white (bit 1). The raster operations work on the
// bits, so AND, OR and XOR of black and white stay black and white and one code path serves both kinds.
//
// A colour surface may instead lie over pixels someone else owns, such as the image an X server shows, and
// keep them in that image's order: the raster operations work on bits, so they run unchanged on either
// order, and only copies between surfaces of different orders swap red and blue on the way.
#pragma once

#include "PlatformTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soft {

class SoftSurface {
public:
    static constexpr COLORREF kBlack = 0x000000;
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kRgbBits = 0xFFFFFF;

    // Where a pixel keeps red: in the low byte, as a colour reference does, or in the high byte of the 24
    // bits (0x00RRGGBB), as the usual 32-bit X visuals do.
    enum class ChannelOrder { ColorRef, RedHigh };

    // width x height pixels of black, as new bitmaps come from the system (it gives them zeros).
    SoftSurface(int width, int height, bool mono);
    // A colour surface over width x height pixels of someone else, rows packed one after the other; they
    // must outlive the surface. Their contents are kept.
    SoftSurface(int width, int height, uint32_t* pixels, ChannelOrder order);
    // A copy always owns its pixels.
    SoftSurface(const SoftSurface& other);
    SoftSurface& operator=(const SoftSurface& other);
    SoftSurface(SoftSurface&& other) noexcept = default;
    SoftSurface& operator=(SoftSurface&& other) noexcept = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsMono() const { return m_mono; }
    int BitsPerPixel() const { return m_mono ? 1 : 32; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    ChannelOrder Order() const { return m_order; }

    // Unchecked: callers clip first. At and Set speak colour references whatever the order.
    COLORREF At(int x, int y) const { return InOrder(m_data[Index(x, y)], m_order); }
    void Set(int x, int y, COLORREF color) { m_data[Index(x, y)] = InOrder(color, m_order); }
    // The pixels of a row as they are kept, in the surface's order.
    COLORREF* Row(int y) { return &m_data[Index(0, y)]; }
    const COLORREF* Row(int y) const { return &m_data[Index(0, y)]; }

    // A pixel moved between a colour reference and the order (both ways: the swap undoes itself).
    static COLORREF InOrder(COLORREF pixel, ChannelOrder order) {
        return order == ChannelOrder::ColorRef ? pixel : SwapRedBlue(pixel);
    }
    static COLORREF SwapRedBlue(COLORREF pixel) {
        return (pixel & 0x0000FF00) | ((pixel >> 16) & 0xFF) | ((pixel & 0xFF) << 16);
    }

    void Fill(COLORREF color);

    // Pixels kept elsewhere for the time being (on a display server): a surface of its own frees them and
    // keeps its size and kind; RestorePixels gives it black pixels again, to be filled in.
    bool HasPixels() const { return m_data != nullptr || m_width == 0 || m_height == 0; }
    void DropPixels();
    void RestorePixels();
    // The colour a pixel of this surface holds when it is set to the given colour: its 24 RGB bits, and on
    // a monochrome surface the nearer of black and white.
    COLORREF Stored(COLORREF color) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + x; }

    int m_width;
    int m_height;
    bool m_mono;
    ChannelOrder m_order = ChannelOrder::ColorRef;
    std::vector<COLORREF> m_pixels; // empty over someone else's pixels
    COLORREF* m_data;               // the pixels: m_pixels, or someone else's
};

} // namespace soft
