// Something a background tile can paint itself into on request (TileObject): a window or a picture box of
// the host, which knows its inner size in twips and lends its device context. The tile only borrows it:
// whoever implements this outlives the tile's use of it.
#pragma once

#include "platform/Drawing.h"

class RenderTarget {
public:
    virtual double ScaleWidth() const = 0;  // inner width, twips
    virtual double ScaleHeight() const = 0; // inner height, twips
    virtual HDC hDC() const = 0;

protected:
    ~RenderTarget() = default;
};
