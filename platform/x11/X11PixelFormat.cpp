/*
 * Converts between colour references and the pixel values of a visual, singly or by rows. The
 * constructor reduces each colour mask to a shift and a bit count, which Place and Take use to
 * move 8-bit values in and out of a channel. Rows are copied as whole words where IsDirect allows
 * it, else pixel by pixel through Xlib. The row methods check no bounds, so the caller must keep
 * x, y and count inside the image.
 */
#include "X11PixelFormat.h"

#include <cstdint>
#include <cstring>

namespace x11 {

namespace {

bool HostIsLsbFirst() {
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

} // namespace

X11PixelFormat::X11PixelFormat(const Visual* visual)
    : m_red(ChannelOf(visual->red_mask)), m_green(ChannelOf(visual->green_mask)),
      m_blue(ChannelOf(visual->blue_mask)) {}

// The first loop counts the zeros below the mask, the second its ones: 0xF800 gives shift 11 and 5
// bits. An empty mask skips both loops and leaves 0 bits.
X11PixelFormat::Channel X11PixelFormat::ChannelOf(unsigned long mask) {
    Channel channel;
    channel.mask = mask;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++channel.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++channel.bits;
    }
    return channel;
}

// A narrow channel keeps the top bits, a wide one gets zeros below: 200 becomes 25 in 5 bits and
// 800 in 10 bits.
unsigned long X11PixelFormat::Place(unsigned value, const Channel& channel) {
    const unsigned long scaled = channel.bits >= 8 ? static_cast<unsigned long>(value) << (channel.bits - 8)
                                                   : static_cast<unsigned long>(value) >> (8 - channel.bits);
    return (scaled << channel.shift) & channel.mask;
}

unsigned X11PixelFormat::Take(unsigned long pixel, const Channel& channel) {
    // Needed before the loop below, which steps by channel.bits and would never end with 0.
    if (channel.bits == 0)
        return 0;
    const unsigned long value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits >= 8)
        return static_cast<unsigned>(value >> (channel.bits - 8));
    // Spread a narrow channel over the full range: the top bits repeat below (5 bits 11111 -> 255).
    unsigned long wide = value << (8 - channel.bits);
    // For 5 bits holding 22 (10110), wide starts as 176 and the pass at filled = 5 adds 176 >> 5 =
    // 5, giving 181.
    for (int filled = channel.bits; filled < 8; filled += channel.bits)
        wide |= value << (8 - channel.bits) >> filled;
    return static_cast<unsigned>(wide & 0xFF);
}

unsigned long X11PixelFormat::FromColor(COLORREF color) const {
    return Place(GetRValue(color), m_red) | Place(GetGValue(color), m_green) |
           Place(GetBValue(color), m_blue);
}

COLORREF X11PixelFormat::ToColor(unsigned long pixel) const {
    return RGB(Take(pixel, m_red), Take(pixel, m_green), Take(pixel, m_blue));
}

bool X11PixelFormat::IsDirect(const XImage* image) const {
    static const bool lsbFirst = HostIsLsbFirst();
    return image->bits_per_pixel == 32 && (image->byte_order == LSBFirst) == lsbFirst && m_red.bits == 8 &&
           m_green.bits == 8 && m_blue.bits == 8;
}

void X11PixelFormat::WriteRow(XImage* image, int x, int y, const COLORREF* colors, int count) const {
    if (IsDirect(image)) {
        // bytes_per_line counts bytes, so the row is found on the char pointer; x counts pixels
        // and is added after the cast.
        uint32_t* out =
            reinterpret_cast<uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line) + x;
        for (int i = 0; i < count; ++i) {
            const COLORREF c = colors[i];
            out[i] = (uint32_t{GetRValue(c)} << m_red.shift) | (uint32_t{GetGValue(c)} << m_green.shift) |
                     (uint32_t{GetBValue(c)} << m_blue.shift);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        XPutPixel(image, x + i, y, FromColor(colors[i]));
}

void X11PixelFormat::ReadRow(XImage* image, int x, int y, COLORREF* colors, int count) const {
    if (IsDirect(image)) {
        const uint32_t* in =
            reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line) +
            x;
        for (int i = 0; i < count; ++i)
            colors[i] = RGB((in[i] >> m_red.shift) & 0xFF, (in[i] >> m_green.shift) & 0xFF,
                            (in[i] >> m_blue.shift) & 0xFF);
        return;
    }
    for (int i = 0; i < count; ++i)
        colors[i] = ToColor(XGetPixel(image, x + i, y));
}

} // namespace x11
