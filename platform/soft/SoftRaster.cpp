#include "SoftRaster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace soft {

namespace {

// Each operation's formula, keeping the 24 RGB bits (one bit of a monochrome surface is black or white, so
// the same formulas serve it).
COLORREF Copy(COLORREF s, COLORREF) {
    return s;
}
COLORREF Paint(COLORREF s, COLORREF d) {
    return s | d;
}
COLORREF And(COLORREF s, COLORREF d) {
    return s & d;
}
COLORREF Invert(COLORREF s, COLORREF d) {
    return s ^ d;
}
COLORREF White(COLORREF, COLORREF) {
    return SoftSurface::kRgbBits;
}

// One row of an operation: out = op(in, out). The formula is a template argument so that the loop is
// compiled for each operation on its own, with no call per pixel; in is ignored without a source.
template <COLORREF (*Op)(COLORREF, COLORREF)> void ApplyRow(COLORREF* out, const COLORREF* in, int count) {
    if (in) {
        for (int k = 0; k < count; ++k)
            out[k] = Op(in[k], out[k]) & SoftSurface::kRgbBits;
    } else {
        for (int k = 0; k < count; ++k)
            out[k] = Op(0, out[k]) & SoftSurface::kRgbBits;
    }
}

// A plain copy needs no formula: surfaces hold only their 24 RGB bits, so the pixels pass as they are.
template <> void ApplyRow<Copy>(COLORREF* out, const COLORREF* in, int count) {
    std::copy(in, in + count, out);
}

struct RasterOperation {
    DWORD code;
    bool usesSource;
    void (*applyRow)(COLORREF* out, const COLORREF* in, int count);
};

// clang-format off
const RasterOperation kOperations[] = {
    {SRCCOPY,   true,  ApplyRow<Copy>},   /* 0xCC0020 S */
    {SRCPAINT,  true,  ApplyRow<Paint>},  /* 0xEE0086 S|D */
    {SRCAND,    true,  ApplyRow<And>},    /* 0x8800C6 S&D */
    {SRCINVERT, true,  ApplyRow<Invert>}, /* 0x660046 S^D */
    {WHITENESS, false, ApplyRow<White>},  /* 0xFF0062 1 */
};
// clang-format on

const RasterOperation* Find(DWORD rop) {
    for (const RasterOperation& operation : kOperations)
        if (operation.code == rop)
            return &operation;
    return nullptr;
}

// A source pixel in the destination's format. Colour to monochrome: white where the pixel is the source
// DC's background colour, black elsewhere. Monochrome to colour: white bits take the destination DC's
// background colour, black bits its text colour. Between surfaces of one kind the pixel passes as it is,
// in the destination's channel order.
COLORREF Convert(COLORREF pixel, const SoftSurface& source, const DcColors& sourceColors,
                 const SoftSurface& dest, const DcColors& destColors) {
    pixel = SoftSurface::InOrder(pixel, source.Order());
    if (source.IsMono() != dest.IsMono()) {
        if (dest.IsMono())
            pixel = pixel == (sourceColors.background & SoftSurface::kRgbBits) ? SoftSurface::kWhite
                                                                               : SoftSurface::kBlack;
        else
            pixel = (pixel == SoftSurface::kWhite ? destColors.background : destColors.text) &
                    SoftSurface::kRgbBits;
    }
    return SoftSurface::InOrder(pixel, dest.Order());
}

// A row of colour pixels into the other channel order: the copy from a composed picture into a window
// that is the X server's image goes through here, so it is kept to one tight loop.
void SwapRow(COLORREF* out, const COLORREF* in, int count) {
    for (int k = 0; k < count; ++k)
        out[k] = SoftSurface::SwapRedBlue(in[k]);
}

// [start, start + length) clipped to [0, limit), in 64 bits so that no sum overflows.
struct Span {
    int64_t begin;
    int64_t end;
};

Span Clip(int64_t start, int64_t length, int64_t limit) {
    return Span{std::max<int64_t>(start, 0), std::min<int64_t>(start + length, limit)};
}

} // namespace

bool SoftRaster::IsKnown(DWORD rop) {
    return Find(rop) != nullptr;
}

bool SoftRaster::UsesSource(DWORD rop) {
    const RasterOperation* operation = Find(rop);
    return operation && operation->usesSource;
}

PixelRect SoftRaster::Blit(SoftSurface& dest, const DcColors& destColors, int x, int y, int width, int height,
                           const SoftSurface* source, const DcColors& sourceColors, int srcX, int srcY,
                           DWORD rop) {
    const RasterOperation* operation = Find(rop);
    if (!operation || (operation->usesSource && !source))
        return PixelRect();
    if (!operation->usesSource)
        source = nullptr;

    int sourceLeft = 0;
    int sourceTop = 0;
    const PixelRect clipped = ClipBlit(dest.Width(), dest.Height(), x, y, width, height, source != nullptr,
                                       source ? source->Width() : 0, source ? source->Height() : 0, srcX,
                                       srcY, sourceLeft, sourceTop);
    if (clipped.Empty())
        return PixelRect();

    const int left = clipped.left;
    const int count = clipped.Width();
    const int dy = clipped.top;
    const int sy = sourceTop;
    // A copy within one surface may overlap itself: walk the rows away from the side being written, and
    // read a row that overlaps its own destination into a buffer first. A buffer is also where pixels of
    // the other kind (colour, monochrome) are converted. It is kept between calls: drawing allocates nothing
    // once it has grown to the widest row.
    const bool sameSurface = source == &dest;
    const bool upward = sameSurface && sy < dy;
    const bool convert = source && source->IsMono() != dest.IsMono();
    const bool swap = source && !convert && source->Order() != dest.Order();
    static thread_local std::vector<COLORREF> line;
    if (source && line.size() < static_cast<size_t>(count))
        line.resize(static_cast<size_t>(count));
    for (int i = 0; i < clipped.Height(); ++i) {
        const int row = upward ? clipped.bottom - 1 - i : clipped.top + i;
        COLORREF* out = dest.Row(row) + left;
        const COLORREF* in = nullptr;
        if (source) {
            in = source->Row(row - dy + sy) + sourceLeft;
            if (convert) {
                for (int k = 0; k < count; ++k)
                    line[k] = Convert(in[k], *source, sourceColors, dest, destColors);
                in = line.data();
            } else if (swap && rop == SRCCOPY) {
                SwapRow(out, in, count); // no surface is both orders: the rows never overlap
                continue;
            } else if (swap) {
                SwapRow(line.data(), in, count);
                in = line.data();
            } else if (sameSurface && row - dy + sy == row) {
                std::copy(in, in + count, line.begin());
                in = line.data();
            }
        }
        operation->applyRow(out, in, count);
    }
    return clipped;
}

PixelRect SoftRaster::ClipBlit(int destWidth, int destHeight, int x, int y, int width, int height,
                               bool hasSource, int sourceWidth, int sourceHeight, int srcX, int srcY,
                               int& sourceLeft, int& sourceTop) {
    int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
    if (w < 0) {
        dx += w + 1;
        sx += w + 1;
        w = -w;
    }
    if (h < 0) {
        dy += h + 1;
        sy += h + 1;
        h = -h;
    }

    // The destination rectangle, clipped to the destination, then to the part whose source lies in the
    // source surface (moved into destination coordinates).
    Span cols = Clip(dx, w, destWidth);
    Span rows = Clip(dy, h, destHeight);
    if (hasSource) {
        const Span sourceCols = Clip(sx, w, sourceWidth);
        const Span sourceRows = Clip(sy, h, sourceHeight);
        cols = Span{std::max(cols.begin, sourceCols.begin + dx - sx),
                    std::min(cols.end, sourceCols.end + dx - sx)};
        rows = Span{std::max(rows.begin, sourceRows.begin + dy - sy),
                    std::min(rows.end, sourceRows.end + dy - sy)};
    }
    if (cols.begin >= cols.end || rows.begin >= rows.end)
        return PixelRect();

    sourceLeft = static_cast<int>(cols.begin - dx + sx);
    sourceTop = static_cast<int>(rows.begin - dy + sy);
    return PixelRect{static_cast<int>(cols.begin), static_cast<int>(rows.begin), static_cast<int>(cols.end),
                     static_cast<int>(rows.end)};
}

} // namespace soft
