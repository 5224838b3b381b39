// The drawing services of the simulated system: memory DCs and bitmaps, DCs borrowed from windows, and the
// raster operations between them, with the clipping and colour conversions of GDI.
#include "SimWorld.h"
#include "platform/Platform.h"

#include <algorithm>

using sim::SimBitmap;
using sim::SimDc;
using sim::SimSurface;
using sim::SimWorld;

namespace {

struct RasterOp {
    DWORD code;
    bool usesSource;
    COLORREF (*apply)(COLORREF source, COLORREF dest);
};

// The five operations the saver uses, each with its formula as GDI names it.
const RasterOp kRasterOps[] = {
    {SRCCOPY, true, [](COLORREF s, COLORREF) { return s; }},            // 0xCC: S
    {SRCPAINT, true, [](COLORREF s, COLORREF d) { return s | d; }},     // 0xEE: S | D
    {SRCAND, true, [](COLORREF s, COLORREF d) { return s & d; }},       // 0x88: S & D
    {SRCINVERT, true, [](COLORREF s, COLORREF d) { return s ^ d; }},    // 0x66: S ^ D
    {WHITENESS, false, [](COLORREF, COLORREF) { return sim::kWhite; }}, // 0xFF: 1
};

const RasterOp* FindRasterOp(DWORD code) {
    for (const RasterOp& op : kRasterOps) {
        if (op.code == code) {
            return &op;
        }
    }
    return nullptr;
}

// A source pixel in the destination's format: a one-bit source takes the destination DC's background
// colour for 1 and its text colour for 0; a colour source gives 1 where it equals the source DC's
// background colour and 0 elsewhere.
COLORREF ConvertSource(COLORREF pixel, bool sourceMono, const SimDc& sourceDc, bool destMono,
                       const SimDc& destDc) {
    if (sourceMono && !destMono) {
        return (pixel == sim::kWhite ? destDc.bkColor : destDc.textColor) & 0xFFFFFF;
    }
    if (!sourceMono && destMono) {
        return pixel == (sourceDc.bkColor & 0xFFFFFF) ? sim::kWhite : sim::kBlack;
    }
    return pixel;
}

bool SameWindow(HWND a, HWND b) {
    // The screen's DC can be asked for by the desktop window or by no window at all.
    HWND desktop = SimWorld::Get().DesktopWindow();
    return (a ? a : desktop) == (b ? b : desktop);
}

} // namespace

namespace plat {

HWND GetDesktopWindow() {
    return SimWorld::Get().DesktopWindow();
}

HDC GetDC(HWND hWnd) {
    SimWorld& world = SimWorld::Get();
    HWND window = hWnd ? hWnd : world.DesktopWindow();
    if (!world.FindWindow(window)) {
        return nullptr;
    }
    SimDc dc;
    dc.memory = false;
    dc.window = window;
    return world.AddDc(dc);
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hDC);
    if (!dc || dc->memory || !SameWindow(dc->window, hWnd)) {
        return 0;
    }
    world.dcs.erase(reinterpret_cast<uintptr_t>(hDC));
    return 1;
}

HDC CreateCompatibleDC(HDC hRef) {
    SimWorld& world = SimWorld::Get();
    if (hRef && !world.FindDc(hRef)) {
        return nullptr;
    }
    SimDc dc;
    dc.bitmap = world.StockBitmap();
    return world.AddDc(dc);
}

HBITMAP CreateCompatibleBitmap(HDC hRef, int width, int height) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hRef);
    if (!dc || width < 0 || height < 0 ||
        static_cast<long long>(width) * static_cast<long long>(height) > sim::kMaxSurfacePixels) {
        return nullptr;
    }
    if (width == 0 || height == 0) {
        return world.StockBitmap(); // GDI's answer to an empty size: its shared 1 x 1 one-bit bitmap
    }
    bool mono = false;
    if (dc->memory) {
        SimBitmap* selected = world.FindBitmap(dc->bitmap);
        mono = selected && selected->surface.IsMono();
    }
    return world.AddBitmap(SimSurface(width, height, mono, sim::kBlack));
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObj) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hDC);
    SimBitmap* bitmap = world.FindBitmap(hObj);
    if (!dc || !dc->memory || !bitmap) {
        return nullptr;
    }
    const bool stock = world.IsStockBitmap(hObj);
    if (!stock && bitmap->selectedInto && bitmap->selectedInto != hDC) {
        return nullptr; // a bitmap lives in one DC at a time
    }
    HBITMAP previous = dc->bitmap;
    if (SimBitmap* old = world.FindBitmap(previous); old && !world.IsStockBitmap(previous)) {
        old->selectedInto = nullptr;
    }
    if (!stock) {
        bitmap->selectedInto = hDC;
    }
    dc->bitmap = static_cast<HBITMAP>(hObj);
    return previous;
}

BOOL DeleteDC(HDC hDC) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hDC);
    if (!dc || !dc->memory) {
        return FALSE; // a borrowed DC goes back with ReleaseDC
    }
    if (SimBitmap* bitmap = world.FindBitmap(dc->bitmap); bitmap && !world.IsStockBitmap(dc->bitmap)) {
        bitmap->selectedInto = nullptr;
    }
    world.dcs.erase(reinterpret_cast<uintptr_t>(hDC));
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ hObj) {
    SimWorld& world = SimWorld::Get();
    if (world.FindDc(hObj)) {
        return DeleteDC(static_cast<HDC>(hObj));
    }
    SimBitmap* bitmap = world.FindBitmap(hObj);
    if (!bitmap) {
        return FALSE;
    }
    if (world.IsStockBitmap(hObj)) {
        return TRUE; // stock objects are never deleted
    }
    if (bitmap->selectedInto) {
        // Windows refuses and the bitmap lives on: a leak that the object counts of a test show.
        return FALSE;
    }
    world.bitmaps.erase(reinterpret_cast<uintptr_t>(hObj));
    return TRUE;
}

int GetObjectA(HGDIOBJ hBitmap, int size, void* out) {
    SimBitmap* bitmap = SimWorld::Get().FindBitmap(hBitmap);
    if (!bitmap) {
        return 0;
    }
    if (!out) {
        return static_cast<int>(sizeof(BITMAP));
    }
    if (size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    const SimSurface& surface = bitmap->surface;
    const int bits = surface.IsMono() ? 1 : 32;
    BITMAP record{};
    record.bmWidth = surface.Width();
    record.bmHeight = surface.Height();
    record.bmWidthBytes = (surface.Width() * bits + 15) / 16 * 2; // device bitmaps pad rows to 16 bits
    record.bmPlanes = 1;
    record.bmBitsPixel = static_cast<WORD>(bits);
    *static_cast<BITMAP*>(out) = record;
    return static_cast<int>(sizeof(BITMAP));
}

COLORREF SetBkColor(HDC hDC, COLORREF color) {
    SimDc* dc = SimWorld::Get().FindDc(hDC);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF previous = dc->bkColor;
    dc->bkColor = color;
    return previous;
}

COLORREF SetTextColor(HDC hDC, COLORREF color) {
    SimDc* dc = SimWorld::Get().FindDc(hDC);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

BOOL BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, DWORD rop) {
    SimWorld& world = SimWorld::Get();
    const RasterOp* op = FindRasterOp(rop);
    SimDc* destDc = world.FindDc(hDest);
    SimDc* srcDc = op && op->usesSource ? world.FindDc(hSrc) : nullptr;
    if (!op || !destDc || (op->usesSource && !srcDc) || width < 0 || height < 0) {
        return FALSE;
    }
    SimSurface* dest = world.SurfaceOf(*destDc);
    SimSurface* src = srcDc ? world.SurfaceOf(*srcDc) : nullptr;
    if (!dest || (op->usesSource && !src)) {
        return TRUE; // a hidden window: everything is clipped away
    }

    // Clip once, in block coordinates [left, right) x [top, bottom), against both surfaces.
    using Wide = long long;
    Wide left = std::max<Wide>(0, -Wide{x});
    Wide top = std::max<Wide>(0, -Wide{y});
    Wide right = std::min<Wide>(width, Wide{dest->Width()} - x);
    Wide bottom = std::min<Wide>(height, Wide{dest->Height()} - y);
    if (src) {
        left = std::max<Wide>(left, -Wide{srcX});
        top = std::max<Wide>(top, -Wide{srcY});
        right = std::min<Wide>(right, Wide{src->Width()} - srcX);
        bottom = std::min<Wide>(bottom, Wide{src->Height()} - srcY);
    }
    if (right <= left || bottom <= top) {
        return TRUE;
    }

    // Read the whole source block before writing, so that a copy within one surface may overlap itself.
    const int w = static_cast<int>(right - left);
    const int h = static_cast<int>(bottom - top);
    std::vector<COLORREF> block;
    if (src) {
        block.reserve(static_cast<size_t>(w) * h);
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                COLORREF pixel =
                    src->At(srcX + static_cast<int>(left) + col, srcY + static_cast<int>(top) + row);
                block.push_back(ConvertSource(pixel, src->IsMono(), *srcDc, dest->IsMono(), *destDc));
            }
        }
    }
    for (int row = 0; row < h; ++row) {
        const int dy = y + static_cast<int>(top) + row;
        for (int col = 0; col < w; ++col) {
            const int dx = x + static_cast<int>(left) + col;
            const COLORREF s = src ? block[static_cast<size_t>(row) * w + col] : 0;
            dest->Set(dx, dy, op->apply(s, dest->At(dx, dy)) & 0xFFFFFF);
        }
    }
    return TRUE;
}

COLORREF GetPixel(HDC hDC, int x, int y) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hDC);
    SimSurface* surface = dc ? world.SurfaceOf(*dc) : nullptr;
    if (!surface || !surface->Contains(x, y)) {
        return CLR_INVALID;
    }
    return surface->At(x, y);
}

COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color) {
    SimWorld& world = SimWorld::Get();
    SimDc* dc = world.FindDc(hDC);
    SimSurface* surface = dc ? world.SurfaceOf(*dc) : nullptr;
    if (!surface || !surface->Contains(x, y)) {
        return CLR_INVALID;
    }
    const COLORREF stored = surface->Representable(color);
    surface->Set(x, y, stored);
    return stored;
}

} // namespace plat
