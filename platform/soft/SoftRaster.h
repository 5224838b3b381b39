// The raster operations of BitBlt on simulated surfaces: clipping, the conversions between colour and
// monochrome, and the five operations the saver uses.
#pragma once

#include "SoftSurface.h"

#include "platform/PixelRect.h"

namespace soft {

// The colours of the DC a surface is drawn through; they steer the colour <-> monochrome conversions.
struct DcColors {
    COLORREF background = SoftSurface::kWhite;
    COLORREF text = SoftSurface::kBlack;
};

class SoftRaster {
public:
    // Whether the operation is one of the five, and whether it reads a source.
    static bool IsKnown(DWORD rop);
    static bool UsesSource(DWORD rop);

    // BitBlt of width x height pixels from (srcX, srcY) of source to (x, y) of dest, which may be the same
    // surface. source is ignored (and may be null) for an operation without one. The rectangle is clipped
    // to both surfaces: pixels whose source lies outside the source surface are left as they are. A
    // negative width or height covers the pixels on the other side of (x, y), for both rectangles alike.
    // Returns the destination pixels it wrote; empty when nothing was left after clipping.
    static PixelRect Blit(SoftSurface& dest, const DcColors& destColors, int x, int y, int width, int height,
                          const SoftSurface* source, const DcColors& sourceColors, int srcX, int srcY,
                          DWORD rop);

    // The destination pixels Blit would write for a destination of destWidth x destHeight and, when the
    // operation reads one, a source of sourceWidth x sourceHeight (hasSource), and where their source
    // starts (sourceLeft, sourceTop). Empty when nothing is left after clipping.
    static PixelRect ClipBlit(int destWidth, int destHeight, int x, int y, int width, int height,
                              bool hasSource, int sourceWidth, int sourceHeight, int srcX, int srcY,
                              int& sourceLeft, int& sourceTop);
};

} // namespace soft
