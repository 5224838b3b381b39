#include "SoftRaster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace soft {

namespace {

struct RasterOperation {
    DWORD code;
    bool usesSource;
    COLORREF (*apply)(COLORREF s, COLORREF d);
};

// The operations by their codes; each result keeps the 24 RGB bits (one bit of a monochrome surface is
// black or white, so the same formulas serve it).
const RasterOperation kOperations[] = {
    {SRCCOPY, true, [](COLORREF s, COLORREF) { return s; }},                      /* 0xCC0020 S */
    {SRCPAINT, true, [](COLORREF s, COLORREF d) { return s | d; }},               /* 0xEE0086 S|D */
    {SRCAND, true, [](COLORREF s, COLORREF d) { return s & d; }},                 /* 0x8800C6 S&D */
    {SRCINVERT, true, [](COLORREF s, COLORREF d) { return s ^ d; }},              /* 0x660046 S^D */
    {WHITENESS, false, [](COLORREF, COLORREF) { return SoftSurface::kRgbBits; }}, /* 0xFF0062 1 */
};

const RasterOperation* Find(DWORD rop) {
    for (const RasterOperation& operation : kOperations)
        if (operation.code == rop)
            return &operation;
    return nullptr;
}

// A source pixel in the destination's format. Colour to monochrome: white where the pixel is the source
// DC's background colour, black elsewhere. Monochrome to colour: white bits take the destination DC's
// background colour, black bits its text colour. Between surfaces of one kind the pixel passes as it is.
COLORREF Convert(COLORREF pixel, const SoftSurface& source, const DcColors& sourceColors,
                 const SoftSurface& dest, const DcColors& destColors) {
    if (source.IsMono() == dest.IsMono())
        return pixel;
    if (dest.IsMono())
        return pixel == (sourceColors.background & SoftSurface::kRgbBits) ? SoftSurface::kWhite
                                                                          : SoftSurface::kBlack;
    return (pixel == SoftSurface::kWhite ? destColors.background : destColors.text) & SoftSurface::kRgbBits;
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

SoftRect SoftRaster::Blit(SoftSurface& dest, const DcColors& destColors, int x, int y, int width, int height,
                          const SoftSurface* source, const DcColors& sourceColors, int srcX, int srcY,
                          DWORD rop) {
    const RasterOperation* operation = Find(rop);
    if (!operation || (operation->usesSource && !source))
        return SoftRect();
    if (!operation->usesSource)
        source = nullptr;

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
    Span cols = Clip(dx, w, dest.Width());
    Span rows = Clip(dy, h, dest.Height());
    if (source) {
        const Span sourceCols = Clip(sx, w, source->Width());
        const Span sourceRows = Clip(sy, h, source->Height());
        cols = Span{std::max(cols.begin, sourceCols.begin + dx - sx),
                    std::min(cols.end, sourceCols.end + dx - sx)};
        rows = Span{std::max(rows.begin, sourceRows.begin + dy - sy),
                    std::min(rows.end, sourceRows.end + dy - sy)};
    }
    if (cols.begin >= cols.end || rows.begin >= rows.end)
        return SoftRect();

    const int left = static_cast<int>(cols.begin);
    const int count = static_cast<int>(cols.end - cols.begin);
    const int sourceLeft = static_cast<int>(cols.begin - dx + sx);
    // A copy within one surface may overlap itself: read each source row before writing, and walk the rows
    // away from the side being written.
    const bool upward = source == &dest && sy < dy;
    std::vector<COLORREF> line(source ? static_cast<size_t>(count) : 0);
    for (int64_t i = 0; i < rows.end - rows.begin; ++i) {
        const int row = static_cast<int>(upward ? rows.end - 1 - i : rows.begin + i);
        COLORREF* out = dest.Row(row) + left;
        if (source) {
            const COLORREF* in = source->Row(static_cast<int>(row - dy + sy)) + sourceLeft;
            for (int k = 0; k < count; ++k)
                line[k] = Convert(in[k], *source, sourceColors, dest, destColors);
            for (int k = 0; k < count; ++k)
                out[k] = operation->apply(line[k], out[k]) & SoftSurface::kRgbBits;
        } else {
            for (int k = 0; k < count; ++k)
                out[k] = operation->apply(0, out[k]) & SoftSurface::kRgbBits;
        }
    }
    return SoftRect{left, static_cast<int>(rows.begin), left + count, static_cast<int>(rows.end)};
}

} // namespace soft
