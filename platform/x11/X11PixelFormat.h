// Pixels of an X visual and the colour references of the software surfaces (0x00BBGGRR), both ways.
// TrueColor visuals only: each channel is a run of bits in the pixel value, as the visual's masks say.
#pragma once

#include "platform/soft/PlatformTypes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11 {

class X11PixelFormat {
public:
    explicit X11PixelFormat(const Visual* visual);

    unsigned long FromColor(COLORREF color) const;
    COLORREF ToColor(unsigned long pixel) const;
    // count pixels of one row of a ZPixmap image from (x, y), from or into colour references.
    void WriteRow(XImage* image, int x, int y, const COLORREF* colors, int count) const;
    void ReadRow(XImage* image, int x, int y, COLORREF* colors, int count) const;

private:
    struct Channel {
        unsigned long mask = 0;
        int shift = 0; // position of the lowest bit
        int bits = 0;
    };
    static Channel ChannelOf(unsigned long mask);
    static unsigned long Place(unsigned value, const Channel& channel); // 8 bits into the channel
    static unsigned Take(unsigned long pixel, const Channel& channel);  // the channel as 8 bits
    // 32-bit pixels in this machine's byte order with 8-bit channels: rows are copied word by word.
    bool IsDirect(const XImage* image) const;

    Channel m_red;
    Channel m_green;
    Channel m_blue;
};

} // namespace x11
