// GDI in software: bitmaps, memory DCs and the DCs that windows lend, drawn by SoftRaster in memory. The
// simulated system and the X11 side both draw through it; the windows are theirs (SoftWindowSurfaces).
//
// Handles are numbers looked up in tables, never pointers: a handle that was deleted, released or never
// made is simply not found, and the call fails as the system would fail it, touching nothing. Numbers come
// from the owner's handle source, which never hands one out twice, so a stale handle cannot alias a new
// object.
#pragma once

#include "SoftRaster.h"
#include "SoftServer.h"
#include "SoftSurface.h"
#include "SoftWindowSurfaces.h"

#include <cstdint>
#include <map>
#include <vector>

namespace soft {

class SoftGdi {
public:
    // newHandle gives a number never given out before in the process (windows included).
    SoftGdi(SoftWindowSurfaces& windows, uintptr_t (*newHandle)());
    // From now on a BitBlt into a bitmap or window whose pixels the server keeps runs there, its sources
    // copied there first (once: their pixels in memory are then freed, and read back only when the drawing
    // in memory needs them). A bitmap's pixels go to the server when it is first the source of such a
    // BitBlt; one the server cannot take (it has no memory for it) stays in memory for good, and every
    // BitBlt from it runs in memory, onto pixels read back from the server where need be. Null: everything is
    // drawn in memory (the default). The server outlives its pictures: before another takes its place (or
    // none), every bitmap it holds comes back into memory and its picture there is freed.
    void UseServer(SoftServer* server);

    HDC GetDC(HWND hWnd);
    int ReleaseDC(HWND hWnd, HDC hDC);
    HDC CreateCompatibleDC(HDC hRef);
    HBITMAP CreateCompatibleBitmap(HDC hRef, int width, int height);
    HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObj);
    BOOL DeleteObject(HGDIOBJ hObj);
    BOOL DeleteDC(HDC hDC);
    int GetObjectA(HGDIOBJ hBitmap, int size, void* out);
    COLORREF SetBkColor(HDC hDC, COLORREF color);
    COLORREF SetTextColor(HDC hDC, COLORREF color);
    BOOL BitBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY, DWORD rop);
    COLORREF GetPixel(HDC hDC, int x, int y);
    COLORREF SetPixel(HDC hDC, int x, int y, COLORREF color);
    int SetStretchBltMode(HDC hDC, int mode);
    // SRCCOPY only. HALFTONE: each destination pixel is the mean of the source pixels it covers (at least
    // the nearest one); any other mode: the source pixel at the block's top-left corner.
    BOOL StretchBlt(HDC hDest, int x, int y, int width, int height, HDC hSrc, int srcX, int srcY,
                    int srcWidth, int srcHeight, DWORD rop);

    HBITMAP AddBitmap(SoftSurface surface);
    // The bitmap's pixels live on the server alone from now on, as a picture of the screen's size should:
    // they go up at once and their memory is freed; read back where the drawing in memory needs them,
    // they are let go again at the next LetGoOfReadBacks. A bitmap drawn from it goes up itself (when it
    // is not there yet), so that the copy runs on the server. False where no server takes it (there is
    // none, or it refused the picture): it stays in memory.
    bool KeepOnServerOnly(HBITMAP hBitmap);
    // Frees the pixels read back from the server of the bitmaps kept there alone (their picture there is
    // up to date); true when there were any.
    bool LetGoOfReadBacks();
    // GetPixel over a rectangle, top row first, with one lookup of the DC.
    std::vector<COLORREF> ReadPixels(HDC hDC, int x, int y, int width, int height);
    // What the DC draws on; null for a bad handle or a DC of a hidden or destroyed window.
    const SoftSurface* SurfaceOf(HDC hDC);

    uint64_t BitBltCount() const { return m_bitBltCount; }
    int LiveObjects() const;
    int BorrowedDCs() const;
    int BitsPerPixel(HBITMAP hBitmap) const;
    // Whether the bitmap's pixels are in memory (false too for no bitmap).
    bool HasPixelsInMemory(HBITMAP hBitmap) const;
    HBITMAP SelectedBitmap(HDC hDC) const;

private:
    struct Bitmap {
        SoftSurface surface;    // its pixels may be dropped while the server keeps them
        uintptr_t selectedInto; // the memory DC that holds it, 0 for none; never set for the stock bitmap
        SoftServer::Id onServer = 0; // the server's copy, always up to date; 0 for none
        bool refused = false;        // the server could not take it: it stays in memory, drawn there
        bool serverOnly = false;     // its pixels in memory are let go again once read (KeepOnServerOnly)
    };
    // Where a DC's pixels are on the server.
    struct ServerSide {
        SoftServer::Id id = 0;
        int width = 0;
        int height = 0;
        bool mono = false;
    };
    struct Dc {
        bool memory;      // a memory DC, or one lent by a window through GetDC
        uintptr_t bitmap; // memory DC: the selected bitmap
        HWND window;      // lent DC: its window (the desktop's for the screen)
        DcColors colors;  // the full values as set; the conversions use their 24 RGB bits
        int stretchMode = BLACKONWHITE;
    };

    Bitmap* FindBitmap(const void* handle);
    const Bitmap* FindBitmap(const void* handle) const;
    Dc* FindDc(const void* handle);
    const Dc* FindDc(const void* handle) const;
    // The pixels the DC draws on, in memory (read back from the server where it keeps them).
    SoftSurface* Surface(const Dc& dc);
    // After the drawing in memory changed the rectangle of the DC's pixels: the server's copy follows.
    void ChangedInMemory(const Dc& dc, const PixelRect& rect);
    // The BitBlt run on the server; false where it cannot run there (it is then run in memory).
    bool BlitOnServer(const Dc& dest, int x, int y, int width, int height, const Dc* source, int srcX,
                      int srcY, DWORD rop);
    // Whether the DC holds a bitmap kept on the server alone (KeepOnServerOnly).
    bool KeptOnServerOnly(const Dc& dc) const;
    // The bitmap's pixels onto the server, unless they are there or it refused them once (they then stay in
    // memory); uploaded, their memory is freed. True when the server holds them.
    bool PutOnServer(Bitmap& bitmap);
    // The DC's place on the server, if any; for a source, its pixels are put there first (upload).
    bool FindServerSide(const Dc& dc, bool upload, ServerSide& side);
    // The DC's coordinates less these are its surface's: not 0 only for the desktop's DCs on a virtual
    // screen that starts left of or above the primary monitor.
    int OriginX(const Dc& dc) const;
    int OriginY(const Dc& dc) const;
    HDC AddDc(const Dc& dc);

    SoftWindowSurfaces& m_windows;
    uintptr_t (*m_newHandle)();
    std::map<uintptr_t, Bitmap> m_bitmaps; // the stock bitmap included
    std::map<uintptr_t, Dc> m_dcs;
    uintptr_t m_stockBitmap; // the 1 x 1 monochrome bitmap every memory DC starts with
    uint64_t m_bitBltCount = 0;
    SoftServer* m_server = nullptr;
    bool m_readBackOfServerOnly = false; // pixels of a bitmap kept on the server alone were read back
};

// The GDI model of the side the program is linked with (the simulated system, or the X11 side): defined by
// that side, used by the drawing calls of the platform layer.
SoftGdi& CurrentGdi();

} // namespace soft
