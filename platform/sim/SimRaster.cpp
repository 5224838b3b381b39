#include "SimRaster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sim {

namespace {

struct RasterOperation {
    DWORD code;
    bool usesSource;
    COLORREF (*apply)(COLORREF s, COLORREF d);
};

// The operations by their codes; each result keeps the 24 RGB bits (one bit of a monochrome surface is
// black or white, so the same formulas serve it).
const RasterOperation kOperations[] = {
    {SRCCOPY, true, [](COLORREF s, COLORREF) { return s; }},                     /* 0xCC0020 S */
    {SRCPAINT, true, [](COLORREF s, COLORREF d) { return s | d; }},              /* 0xEE0086 S|D */
    {SRCAND, true, [](COLORREF s, COLORREF d) { return s & d; }},                /* 0x8800C6 S&D */
    {SRCINVERT, true, [](COLORREF s, COLORREF d) { return s ^ d; }},             /* 0x660046 S^D */
    {WHITENESS, false, [](COLORREF, COLORREF) { return SimSurface::kRgbBits; }}, /* 0xFF0062 1 */
};

const RasterOperation* Find(DWORD rop) {
    for (const RasterOperation& operation : kOperations)
        if (operation.code == rop)
            return &operation;
    return nullptr;
}

// A row of source pixels in the destination's format. Colour to monochrome: white where the pixel is the
// source DC's background colour, black elsewhere. Monochrome to colour: white bits take the destination
// DC's background colour, black bits its text colour. Between surfaces of one kind pixels pass as they are.
void ConvertRow(COLORREF* line, const COLORREF* in, int count, const SimSurface& source,
                const DcColors& sourceColors, const SimSurface& dest, const DcColors& destColors) {
    if (source.IsMono() == dest.IsMono()) {
        std::memcpy(line, in, static_cast<size_t>(count) * sizeof(COLORREF));
    } else if (dest.IsMono()) {
        const COLORREF background = sourceColors.background & SimSurface::kRgbBits;
        for (int k = 0; k < count; ++k)
            line[k] = in[k] == background ? SimSurface::kWhite : SimSurface::kBlack;
    } else {
        const COLORREF white = destColors.background & SimSurface::kRgbBits;
        const COLORREF black = destColors.text & SimSurface::kRgbBits;
        for (int k = 0; k < count; ++k)
            line[k] = in[k] == SimSurface::kWhite ? white : black;
    }
}

// One row of an operation on pixels of the destination's format, which hold 24 bits only.
void BlitRow(COLORREF* out, const COLORREF* in, int count, const RasterOperation& operation) {
    switch (operation.code) {
    case SRCCOPY:
        std::memcpy(out, in, static_cast<size_t>(count) * sizeof(COLORREF));
        return;
    case SRCPAINT:
        for (int k = 0; k < count; ++k)
            out[k] |= in[k];
        return;
    case SRCAND:
        for (int k = 0; k < count; ++k)
            out[k] &= in[k];
        return;
    default:
        for (int k = 0; k < count; ++k)
            out[k] = operation.apply(in[k], out[k]) & SimSurface::kRgbBits;
        return;
    }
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

bool SimRaster::IsKnown(DWORD rop) {
    return Find(rop) != nullptr;
}

bool SimRaster::UsesSource(DWORD rop) {
    const RasterOperation* operation = Find(rop);
    return operation && operation->usesSource;
}

void SimRaster::Blit(SimSurface& dest, const DcColors& destColors, int x, int y, int width, int height,
                     const SimSurface* source, const DcColors& sourceColors, int srcX, int srcY, DWORD rop) {
    const RasterOperation* operation = Find(rop);
    if (!operation || (operation->usesSource && !source))
        return;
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
        return;

    const int left = static_cast<int>(cols.begin);
    const int count = static_cast<int>(cols.end - cols.begin);
    const int sourceLeft = static_cast<int>(cols.begin - dx + sx);
    // A copy within one surface may overlap itself: read each source row before writing, and walk the rows
    // away from the side being written.
    const bool upward = source == &dest && sy < dy;
    // Between two surfaces of one kind a row goes straight across; otherwise it is converted (or, within
    // one surface, read) into a line first.
    const bool direct = source && source != &dest && source->IsMono() == dest.IsMono();
    std::vector<COLORREF> line(source && !direct ? static_cast<size_t>(count) : 0);
    for (int64_t i = 0; i < rows.end - rows.begin; ++i) {
        const int row = static_cast<int>(upward ? rows.end - 1 - i : rows.begin + i);
        COLORREF* out = dest.Row(row) + left;
        if (source) {
            const COLORREF* in = source->Row(static_cast<int>(row - dy + sy)) + sourceLeft;
            if (!direct) {
                ConvertRow(line.data(), in, count, *source, sourceColors, dest, destColors);
                in = line.data();
            }
            BlitRow(out, in, count, *operation);
        } else {
            for (int k = 0; k < count; ++k)
                out[k] = operation->apply(0, out[k]) & SimSurface::kRgbBits;
        }
    }
}

} // namespace sim
