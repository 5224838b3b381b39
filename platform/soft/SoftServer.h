// A display server that keeps pictures of its own and draws between them, so that a frame's copies need
// not pass through memory at all: the X11 side keeps bitmaps as pixmaps of the X server and runs the raster
// operations there. SoftGdi offers it every BitBlt into a picture it holds; where it cannot run one, the
// drawing runs in memory as everywhere else, on pixels read back from the server, and what changed goes
// back to it.
#pragma once

#include "SoftRaster.h"
#include "SoftSurface.h"

#include "platform/PixelRect.h"

#include <cstdint>

namespace soft {

class SoftServer {
public:
    // What the server calls a picture it keeps; 0: none.
    using Id = uintptr_t;

    // A copy of the surface's pixels on the server; 0 when none can be made.
    virtual Id Upload(const SoftSurface& surface) = 0;
    // The picture's pixels into the surface it was made from (same size and kind).
    virtual void Download(Id id, SoftSurface& surface) = 0;
    // A rectangle of the surface onto its picture, where the drawing in memory changed it.
    virtual void UploadPart(const SoftSurface& surface, Id id, const PixelRect& rect) = 0;
    // Pixels of a surface kept in memory (of the picture's kind) copied onto a picture: rect of dest, already
    // clipped to both, takes the surface's pixels from (srcX, srcY) on.
    virtual void PutFrom(const SoftSurface& source, int srcX, int srcY, Id dest, const PixelRect& rect) = 0;
    virtual void Free(Id id) = 0;

    // Whether the operation runs on the server between pictures of these kinds (a source of monochrome
    // pixels, or none, and a destination of monochrome pixels).
    virtual bool CanBlit(DWORD rop, bool destMono, bool sourceMono) const = 0;
    // The operation over rect of dest, already clipped to both pictures; the source's pixels start at
    // (srcX, srcY). source is 0 for an operation without one.
    virtual void Blit(Id dest, bool destMono, const DcColors& destColors, const PixelRect& rect, Id source,
                      bool sourceMono, int srcX, int srcY, DWORD rop) = 0;

protected:
    ~SoftServer() = default;
};

} // namespace soft
