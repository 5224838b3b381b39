/*
 * Keeps device contexts and bitmaps as records in two tables keyed by handle number and carries
 * out GDI calls on them. A drawing call looks up its DC, gets the pixels behind it from Surface,
 * works in surface coordinates and reports the changed rectangle through ChangedInMemory. With a
 * server set, BitBlt first tries BlitOnServer, and a bitmap may then have its current pixels on
 * the server and none in memory; Surface reads them back when they are next needed. Code that
 * touches pixels therefore has to go through Surface, and code that changes them through
 * ChangedInMemory.
 */
#include "SoftGdi.h"

#include "platform/BmpFile.h"

#include <algorithm>
#include <new>

namespace soft {

namespace {

uintptr_t Number(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

// Gives a const pointer for a const table and a plain one otherwise. An unknown or deleted handle
// yields null and adds no entry.
template <typename Table> auto* Lookup(Table& table, const void* handle) {
    const auto it = table.find(Number(handle));
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

SoftGdi::SoftGdi(SoftWindowSurfaces& windows, uintptr_t (*newHandle)())
    : m_windows(windows), m_newHandle(newHandle) {
    // New memory DCs start with this bitmap. It sits in the same table as the others, so methods
    // compare with m_stockBitmap where it needs its own treatment.
    m_stockBitmap = Number(AddBitmap(SoftSurface(1, 1, true)));
}

// Brings bitmaps back from the old server before switching, so the old one must still answer calls
// here. Afterwards no bitmap has a server copy, and KeepOnServerOnly has to be called again for
// those meant to stay on the new one.
void SoftGdi::UseServer(SoftServer* server) {
    if (server == m_server)
        return;
    for (auto& entry : m_bitmaps) {
        Bitmap& bitmap = entry.second;
        bitmap.refused = false; // the next server may take what this one could not
        if (!bitmap.onServer || !m_server)
            continue;
        // Where both copies exist they agree, so only a bitmap without pixels in memory needs the
        // download. It must come before Free, which gives up the id.
        if (!bitmap.surface.HasPixels()) {
            bitmap.surface.RestorePixels();
            m_server->Download(bitmap.onServer, bitmap.surface);
        }
        m_server->Free(bitmap.onServer);
        bitmap.onServer = 0;
        bitmap.serverOnly = false;
    }
    m_server = server;
}

HDC SoftGdi::GetDC(HWND hWnd) {
    const HWND window = hWnd ? hWnd : m_windows.Desktop();
    if (!m_windows.Exists(window))
        return nullptr;
    return AddDc(Dc{false, 0, window, DcColors()});
}

// A wrong window or a memory DC changes nothing: the lent DC stays in the table and BorrowedDCs
// goes on counting it.
int SoftGdi::ReleaseDC(HWND hWnd, HDC hDC) {
    const Dc* dc = FindDc(hDC);
    // The screen's DC goes back through the desktop window or through no window.
    const HWND window = hWnd ? hWnd : m_windows.Desktop();
    if (!dc || dc->memory || dc->window != window)
        return 0;
    m_dcs.erase(Number(hDC));
    return 1;
}

// The reference is only checked for existence. Since the new DC holds the stock bitmap,
// CreateCompatibleBitmap makes monochrome bitmaps from it until a colour one is selected.
HDC SoftGdi::CreateCompatibleDC(HDC hRef) {
    if (hRef && !FindDc(hRef))
        return nullptr;
    return AddDc(Dc{true, m_stockBitmap, nullptr, DcColors()});
}

HBITMAP SoftGdi::CreateCompatibleBitmap(HDC hRef, int width, int height) {
    // The system answers an empty size with its shared 1 x 1 monochrome bitmap, whatever the DC.
    if (width == 0 || height == 0)
        return reinterpret_cast<HBITMAP>(m_stockBitmap);
    const Dc* dc = FindDc(hRef);
    // A negative size is refused as a mistake of the caller (some systems take its absolute value). Beyond
    // the limits, or where memory runs out, the request fails as the system fails an allocation.
    if (!dc || width < 0 || height < 0 || width > BmpFile::kMaxSide || height > BmpFile::kMaxSide ||
        int64_t{width} * int64_t{height} > BmpFile::kMaxPixels)
        return nullptr;
    // A window's DC makes colour; a memory DC makes the format of the bitmap it holds.
    bool mono = false;
    if (dc->memory) {
        const Bitmap* selected = FindBitmap(reinterpret_cast<void*>(dc->bitmap));
        mono = selected && selected->surface.IsMono();
    }
    try {
        return AddBitmap(SoftSurface(width, height, mono));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HGDIOBJ SoftGdi::SelectObject(HDC hDC, HGDIOBJ hObj) {
    Dc* dc = FindDc(hDC);
    Bitmap* bitmap = FindBitmap(hObj);
    if (!dc || !dc->memory || !bitmap)
        return nullptr;
    const bool stock = Number(hObj) == m_stockBitmap;
    // A bitmap lives in one DC at a time; the stock bitmap in any number of them.
    if (!stock && bitmap->selectedInto && bitmap->selectedInto != Number(hDC))
        return nullptr;
    const uintptr_t previous = dc->bitmap;
    // The old bitmap is released before the new one is marked. When the same bitmap is selected
    // again, the opposite order would leave it unmarked, and DeleteObject would remove it while
    // the DC still holds it.
    if (Bitmap* old = FindBitmap(reinterpret_cast<void*>(previous)))
        old->selectedInto = 0;
    if (!stock)
        bitmap->selectedInto = Number(hDC);
    dc->bitmap = Number(hObj);
    return reinterpret_cast<HGDIOBJ>(previous);
}

BOOL SoftGdi::DeleteObject(HGDIOBJ hObj) {
    // The system deletes a memory DC handed to DeleteObject as DeleteDC would; a lent DC goes back only
    // through ReleaseDC.
    if (FindDc(hObj))
        return DeleteDC(static_cast<HDC>(hObj));
    Bitmap* bitmap = FindBitmap(hObj);
    if (!bitmap)
        return FALSE;
    if (Number(hObj) == m_stockBitmap)
        return TRUE; // stock objects are never deleted
    if (bitmap->selectedInto)
        return FALSE; // still selected: it lives on, and the object count of a test shows it
    // The server copy goes first, as its id is kept only in the record erased next.
    if (bitmap->onServer && m_server)
        m_server->Free(bitmap->onServer);
    m_bitmaps.erase(Number(hObj));
    return TRUE;
}

BOOL SoftGdi::DeleteDC(HDC hDC) {
    const Dc* dc = FindDc(hDC);
    if (!dc || !dc->memory)
        return FALSE;
    // The bitmap outlives the DC and, no longer marked as selected, can go into another DC or be
    // deleted.
    if (Bitmap* bitmap = FindBitmap(reinterpret_cast<void*>(dc->bitmap)))
        bitmap->selectedInto = 0;
    m_dcs.erase(Number(hDC));
    return TRUE;
}

// A null buffer asks only for the size needed. Row lengths are rounded up to whole 16-bit words:
// 17 bits give (17 + 15) / 16 * 2 = 4 bytes, 16 bits give 2.
int SoftGdi::GetObjectA(HGDIOBJ hBitmap, int size, void* out) {
    const Bitmap* bitmap = FindBitmap(hBitmap);
    if (!bitmap)
        return 0;
    const int recordSize = static_cast<int>(sizeof(BITMAP));
    if (!out)
        return recordSize;
    // A short buffer is refused, not filled in part (a 64-bit BITMAP is 32 bytes).
    if (size < recordSize)
        return 0;
    const SoftSurface& surface = bitmap->surface;
    // Zeroed so that the fields not set below read as 0; with bmBits null, the caller gets no
    // pointer to the pixels.
    BITMAP record = {};
    record.bmWidth = surface.Width();
    record.bmHeight = surface.Height();
    // Rows of a device-dependent bitmap are padded to 16 bits.
    record.bmWidthBytes = (surface.Width() * surface.BitsPerPixel() + 15) / 16 * 2;
    record.bmPlanes = 1;
    record.bmBitsPixel = static_cast<WORD>(surface.BitsPerPixel());
    *static_cast<BITMAP*>(out) = record;
    return recordSize;
}

COLORREF SoftGdi::SetBkColor(HDC hDC, COLORREF color) {
    Dc* dc = FindDc(hDC);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->colors.background;
    dc->colors.background = color;
    return previous;
}

COLORREF SoftGdi::SetTextColor(HDC hDC, COLORREF color) {
    Dc* dc = FindDc(hDC);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->colors.text;
    dc->colors.text = color;
    return previous;
}

BOOL SoftGdi::BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY,
                     DWORD rop) {
    // Counts every call, refused ones included.
    ++m_bitBltCount;
    const Dc* dest = FindDc(hDest);
    if (!dest || !SoftRaster::IsKnown(rop))
        return FALSE;
    // hSrc is looked up only for an operation that reads a source; for the others it may be null
    // or any other value.
    const Dc* source = nullptr;
    if (SoftRaster::UsesSource(rop)) {
        source = FindDc(hSrc);
        if (!source)
            return FALSE;
    }
    // False means nothing has been drawn yet, so the whole blit can still be done in memory. True
    // must end the call, or an operation such as XOR would be applied twice.
    if (BlitOnServer(*dest, x, y, width, height, source, srcX, srcY, rop))
        return TRUE;
    const SoftSurface* sourceSurface = source ? Surface(*source) : nullptr;
    SoftSurface* destSurface = Surface(*dest);
    // A hidden window shows nothing: everything is clipped away, and that is no failure.
    if (!destSurface || (source && !sourceSurface))
        return TRUE;
    const PixelRect drawn =
        SoftRaster::Blit(*destSurface, dest->colors, x - OriginX(*dest), y - OriginY(*dest), width, height,
                         sourceSurface, source ? source->colors : DcColors(),
                         srcX - (source ? OriginX(*source) : 0), srcY - (source ? OriginY(*source) : 0), rop);
    ChangedInMemory(*dest, drawn);
    return TRUE;
}

bool SoftGdi::BlitOnServer(const Dc& dest, int x, int y, int width, int height, const Dc* source, int srcX,
                           int srcY, DWORD rop) {
    ServerSide to;
    if (!m_server || !FindServerSide(dest, false, to))
        return false;
    // A bitmap drawn from a picture kept on the server alone goes up itself, rather than that picture
    // (the desktop's) coming back into memory whole.
    if (!to.id && !(source && KeptOnServerOnly(*source) && FindServerSide(dest, true, to) && to.id))
        return false;
    ServerSide from;
    if (source) {
        // Without an upload, a bitmap still reports its size and format, enough for CanBlit and
        // the clipping, even when its id is 0. A window without a server id ends the attempt here.
        if (!FindServerSide(*source, false, from))
            return false;
    }
    if (!m_server->CanBlit(rop, to.mono, source && from.mono))
        return false;
    int sourceLeft = 0;
    int sourceTop = 0;
    const PixelRect rect = SoftRaster::ClipBlit(
        to.width, to.height, x - OriginX(dest), y - OriginY(dest), width, height, source != nullptr,
        from.width, from.height, srcX - (source ? OriginX(*source) : 0),
        srcY - (source ? OriginY(*source) : 0), sourceLeft, sourceTop);
    // Nothing changes, so this returns before the destination's pixels in memory are dropped.
    if (rect.Empty())
        return true;
    // The source is uploaded only now, so a blit that the server cannot do or that is clipped away
    // does not cost this upload.
    if (source && !from.id && (!FindServerSide(*source, true, from) || !from.id)) {
        // The source stays in memory (the server refused it). A plain copy onto a picture of its kind
        // still needs nothing of the destination: its pixels go there as they are, with no read-back.
        const SoftSurface* pixels = rop == SRCCOPY && from.mono == to.mono ? Surface(*source) : nullptr;
        if (!pixels)
            return false;
        m_server->PutFrom(*pixels, sourceLeft, sourceTop, to.id, rect);
    } else {
        m_server->Blit(to.id, to.mono, dest.colors, rect, from.id, source && from.mono, sourceLeft, sourceTop,
                       rop);
    }
    if (dest.memory) {
        // The pixels in memory are out of date: they are read back when the drawing in memory needs them.
        if (Bitmap* bitmap = FindBitmap(reinterpret_cast<void*>(dest.bitmap)))
            bitmap->surface.DropPixels();
    } else {
        m_windows.DrawnOnServer(dest.window, rect);
    }
    return true;
}

// For a window the result tells whether it is on the server. For a bitmap it tells only that the
// record exists, so callers must also look at side.id, which is 0 without a copy or after a
// refused upload.
bool SoftGdi::FindServerSide(const Dc& dc, bool upload, ServerSide& side) {
    if (!dc.memory) {
        side.id = m_windows.ServerId(dc.window, side.width, side.height);
        side.mono = false;
        return side.id != 0;
    }
    Bitmap* bitmap = FindBitmap(reinterpret_cast<void*>(dc.bitmap));
    if (!bitmap)
        return false;
    if (upload)
        PutOnServer(*bitmap);
    side.id = bitmap->onServer;
    side.width = bitmap->surface.Width();
    side.height = bitmap->surface.Height();
    side.mono = bitmap->surface.IsMono();
    return true;
}

// Needs m_server to be set, which the callers check. A refusal is remembered, so that later blits
// do not repeat the attempt, until UseServer clears it. After a successful upload the server holds
// the only pixels until Surface reads them back.
bool SoftGdi::PutOnServer(Bitmap& bitmap) {
    if (!bitmap.onServer && !bitmap.refused) {
        bitmap.onServer = m_server->Upload(bitmap.surface);
        bitmap.refused = bitmap.onServer == 0;
        if (bitmap.onServer)
            bitmap.surface.DropPixels();
    }
    return bitmap.onServer != 0;
}

bool SoftGdi::KeptOnServerOnly(const Dc& dc) const {
    const Bitmap* bitmap = dc.memory ? FindBitmap(reinterpret_cast<void*>(dc.bitmap)) : nullptr;
    return bitmap && bitmap->serverOnly && bitmap->onServer;
}

// The rectangle is in surface coordinates, with the DC's origin already taken off. Without the
// partial upload, the next blit on the server would use old pixels, and LetGoOfReadBacks would
// lose the drawing.
void SoftGdi::ChangedInMemory(const Dc& dc, const PixelRect& rect) {
    if (rect.Empty())
        return;
    if (!dc.memory) {
        m_windows.Drawn(dc.window, rect);
        return;
    }
    Bitmap* bitmap = FindBitmap(reinterpret_cast<void*>(dc.bitmap));
    if (bitmap && bitmap->onServer && m_server)
        m_server->UploadPart(bitmap->surface, bitmap->onServer, rect);
}

int SoftGdi::SetStretchBltMode(HDC hDC, int mode) {
    Dc* dc = FindDc(hDC);
    // The modes run from 1 to 4, so 0 can stand for failure without looking like a previous mode.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

namespace {

// The mean of the source pixels in the block that lie on the surface; false when none does.
bool BlockColour(const SoftSurface& from, const PixelRect& block, bool average, COLORREF& colour) {
    uint64_t r = 0, g = 0, b = 0, count = 0;
    for (int y = std::max(block.top, 0); y < std::min(block.bottom, from.Height()); ++y) {
        for (int x = std::max(block.left, 0); x < std::min(block.right, from.Width()); ++x) {
            const COLORREF c = from.At(x, y);
            r += GetRValue(c);
            g += GetGValue(c);
            b += GetBValue(c);
            ++count;
            // Without averaging, the first pixel of the block that lies on the surface is the
            // answer: this break leaves the row, the next one the block.
            if (!average)
                break;
        }
        if (!average && count)
            break;
    }
    if (!count)
        return false;
    // Adding half the count rounds to the nearest value: 1 and 2 give (3 + 1) / 2 = 2. For a
    // single pixel count / 2 is 0, so its colour is unchanged.
    colour = RGB((r + count / 2) / count, (g + count / 2) / count, (b + count / 2) / count);
    return true;
}

// The source rows or columns that destination row or column i of n covers, of a source span of size.
void SpanOf(int i, int n, int start, int size, int& first, int& end) {
    // Shrinking 10 source columns onto 4 gives the spans 0-2, 2-5, 5-7 and 7-10, ends excluded,
    // without gaps or overlaps. The product is taken in 64 bits, as i * size may exceed an int.
    first = start + static_cast<int>(int64_t{i} * size / n);
    // Enlarging can leave a span empty, so it is widened to one pixel: 2 columns onto 5 read
    // columns 0, 0, 0, 1, 1.
    end = std::max(first + 1, start + static_cast<int>(int64_t{i + 1} * size / n));
}

} // namespace

BOOL SoftGdi::StretchBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY,
                         int srcWidth, int srcHeight, DWORD rop) {
    const Dc* dest = FindDc(hDest);
    const Dc* source = FindDc(hSrc);
    // Only plain copies with positive sizes are taken, so there is no mirroring, and SpanOf never
    // divides by 0.
    if (!dest || !source || rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return FALSE;
    // Stretching is done in memory even with a server: bitmap pixels held only there are read back
    // here, and ChangedInMemory sends the result up.
    SoftSurface* to = Surface(*dest);
    const SoftSurface* from = Surface(*source);
    if (!to || !from)
        return TRUE;
    const bool average = dest->stretchMode == HALFTONE;
    const int toX = x - OriginX(*dest);
    const int toY = y - OriginY(*dest);
    const PixelRect target = {std::max(toX, 0), std::max(toY, 0), std::min(toX + width, to->Width()),
                              std::min(toY + height, to->Height())};
    if (target.Empty())
        return TRUE;
    for (int ty = target.top; ty < target.bottom; ++ty) {
        PixelRect block;
        // Counted from the unclipped edge: with toY at -3, surface row 0 shows row 3 of the
        // stretched picture, so clipping cuts the picture without shifting or rescaling it.
        SpanOf(ty - toY, height, srcY - OriginY(*source), srcHeight, block.top, block.bottom);
        for (int tx = target.left; tx < target.right; ++tx) {
            SpanOf(tx - toX, width, srcX - OriginX(*source), srcWidth, block.left, block.right);
            COLORREF colour = 0;
            // A destination pixel whose block lies wholly off the source surface keeps its colour.
            if (BlockColour(*from, block, average, colour))
                to->Set(tx, ty, to->Stored(colour));
        }
    }
    ChangedInMemory(*dest, target);
    return TRUE;
}

COLORREF SoftGdi::GetPixel(HDC hDC, int x, int y) {
    const Dc* dc = FindDc(hDC);
    const SoftSurface* surface = dc ? Surface(*dc) : nullptr;
    // A null surface also covers an unknown DC, so dc is dereferenced only when it was found.
    if (!surface || !surface->Contains(x - OriginX(*dc), y - OriginY(*dc)))
        return CLR_INVALID;
    return surface->At(x - OriginX(*dc), y - OriginY(*dc));
}

COLORREF SoftGdi::SetPixel(HDC hDC, int x, int y, COLORREF color) {
    const Dc* dc = FindDc(hDC);
    SoftSurface* surface = dc ? Surface(*dc) : nullptr;
    if (!surface || !surface->Contains(x - OriginX(*dc), y - OriginY(*dc)))
        return CLR_INVALID;
    // The caller gets back what the surface stores for the colour, not the colour asked for, so
    // the result agrees with a later GetPixel.
    const COLORREF stored = surface->Stored(color);
    surface->Set(x - OriginX(*dc), y - OriginY(*dc), stored);
    ChangedInMemory(
        *dc, PixelRect{x - OriginX(*dc), y - OriginY(*dc), x - OriginX(*dc) + 1, y - OriginY(*dc) + 1});
    return stored;
}

std::vector<COLORREF> SoftGdi::ReadPixels(HDC hDC, int x, int y, int width, int height) {
    // Pixels off the surface, or all of them when there is no surface, keep CLR_INVALID. A
    // negative side counts as 0 and gives an empty result.
    std::vector<COLORREF> pixels(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), CLR_INVALID);
    const Dc* dc = FindDc(hDC);
    const SoftSurface* surface = dc ? Surface(*dc) : nullptr;
    if (!surface)
        return pixels;
    size_t i = 0;
    // The index moves on for pixels off the surface too, so (col, row) is always found at (row -
    // y) * width + (col - x).
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col, ++i) {
            const int sx = col - OriginX(*dc), sy = row - OriginY(*dc);
            if (surface->Contains(sx, sy))
                pixels[i] = surface->At(sx, sy);
        }
    return pixels;
}

// DCs and bitmaps draw their numbers from the same source, and DeleteObject tells them apart by
// the table that knows the number. The source must not repeat itself, since emplace adds nothing
// under a number already in use.
HBITMAP SoftGdi::AddBitmap(SoftSurface surface) {
    const uintptr_t handle = m_newHandle();
    m_bitmaps.emplace(handle, Bitmap{std::move(surface), 0});
    return reinterpret_cast<HBITMAP>(handle);
}

// Marks a bitmap whose pixels should not stay in memory. Drawing in memory may still read them
// back; Surface notes that, and LetGoOfReadBacks drops them again. On false the bitmap is not
// marked.
bool SoftGdi::KeepOnServerOnly(HBITMAP hBitmap) {
    Bitmap* bitmap = FindBitmap(hBitmap);
    if (!m_server || !bitmap || Number(hBitmap) == m_stockBitmap || !PutOnServer(*bitmap))
        return false;
    bitmap->serverOnly = true;
    // PutOnServer drops the pixels only when it uploads; a bitmap that was already on the server
    // may still have them.
    bitmap->surface.DropPixels();
    return true;
}

// The flag set by Surface spares a walk through the table when nothing was read back. Dropping
// loses no drawing, as ChangedInMemory has already sent changes up, but a surface obtained earlier
// from SurfaceOf may be without pixels afterwards.
bool SoftGdi::LetGoOfReadBacks() {
    if (!m_readBackOfServerOnly)
        return false;
    m_readBackOfServerOnly = false;
    bool freed = false;
    for (auto& entry : m_bitmaps) {
        Bitmap& bitmap = entry.second;
        if (bitmap.serverOnly && bitmap.onServer && m_server && bitmap.surface.HasPixels()) {
            bitmap.surface.DropPixels();
            freed = true;
        }
    }
    return freed;
}

bool SoftGdi::HasPixelsInMemory(HBITMAP hBitmap) const {
    const Bitmap* bitmap = FindBitmap(hBitmap);
    return bitmap && bitmap->surface.HasPixels();
}

const SoftSurface* SoftGdi::SurfaceOf(HDC hDC) {
    const Dc* dc = FindDc(hDC);
    return dc ? Surface(*dc) : nullptr;
}

// Lent DCs are left out, as BorrowedDCs counts them. One created bitmap, one memory DC and one
// lent DC give 2 - 1 + 1 = 2.
int SoftGdi::LiveObjects() const {
    int count = static_cast<int>(m_bitmaps.size()) - 1; // the stock bitmap belongs to the system
    for (const auto& entry : m_dcs)
        count += entry.second.memory ? 1 : 0;
    return count;
}

int SoftGdi::BorrowedDCs() const {
    int count = 0;
    for (const auto& entry : m_dcs)
        count += entry.second.memory ? 0 : 1;
    return count;
}

int SoftGdi::BitsPerPixel(HBITMAP hBitmap) const {
    const Bitmap* bitmap = FindBitmap(hBitmap);
    return bitmap ? bitmap->surface.BitsPerPixel() : 0;
}

// A memory DC into which nothing was selected reports the stock bitmap; a window's DC reports
// null.
HBITMAP SoftGdi::SelectedBitmap(HDC hDC) const {
    const Dc* dc = FindDc(hDC);
    return dc && dc->memory ? reinterpret_cast<HBITMAP>(dc->bitmap) : nullptr;
}

SoftGdi::Bitmap* SoftGdi::FindBitmap(const void* handle) {
    return Lookup(m_bitmaps, handle);
}
const SoftGdi::Bitmap* SoftGdi::FindBitmap(const void* handle) const {
    return Lookup(m_bitmaps, handle);
}
SoftGdi::Dc* SoftGdi::FindDc(const void* handle) {
    return Lookup(m_dcs, handle);
}
const SoftGdi::Dc* SoftGdi::FindDc(const void* handle) const {
    return Lookup(m_dcs, handle);
}

// The way from a DC to pixels that can be read or drawn on. The result is null where the window
// has no client surface to offer, which callers have to allow for.
SoftSurface* SoftGdi::Surface(const Dc& dc) {
    if (dc.memory) {
        Bitmap* bitmap = FindBitmap(reinterpret_cast<void*>(dc.bitmap));
        // Missing pixels mean that the server has the current ones. After the download both copies
        // are valid, until the next blit on the server drops the one in memory.
        if (bitmap && !bitmap->surface.HasPixels()) {
            bitmap->surface.RestorePixels();
            if (m_server)
                m_server->Download(bitmap->onServer, bitmap->surface);
            m_readBackOfServerOnly = m_readBackOfServerOnly || bitmap->serverOnly;
        }
        return bitmap ? &bitmap->surface : nullptr;
    }
    return m_windows.ClientSurface(dc.window);
}

// Callers subtract this from a DC coordinate to get a surface column: if a window's origin is
// -1280, x = -1280 falls on column 0. Bitmaps count from their own corner.
int SoftGdi::OriginX(const Dc& dc) const {
    return dc.memory ? 0 : m_windows.OriginX(dc.window);
}

int SoftGdi::OriginY(const Dc& dc) const {
    return dc.memory ? 0 : m_windows.OriginY(dc.window);
}

HDC SoftGdi::AddDc(const Dc& dc) {
    const uintptr_t handle = m_newHandle();
    m_dcs.emplace(handle, dc);
    return reinterpret_cast<HDC>(handle);
}

} // namespace soft
