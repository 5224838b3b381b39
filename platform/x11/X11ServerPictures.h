// The saver's pictures kept by the X server, as its own sprite modes keep theirs: a bitmap goes up once as
// a pixmap (colour at the window's depth, monochrome at depth 1), and the raster operations of a frame are
// then copies between pixmaps, the monochrome masks put on colour through XCopyPlane, so that a frame sends
// requests of a few dozen bytes and no pixels. The server's operations give exactly the drawing in
// memory's pixels: the window's pixels are the 24 bits of a colour reference, one byte a channel, and the
// operations work on bits. A window is a picture too (its id), drawn on as a pixmap is. Owns the pixmaps
// and the graphics contexts, freed in its destructor.
#pragma once

#include "X11PixelFormat.h"

#include "platform/soft/SoftServer.h"

#include <X11/Xlib.h>

#include <map>

namespace x11 {

class X11ServerPictures final : public soft::SoftServer {
public:
    // Whether a window of the visual and depth can have its drawing done on the server: 24 bits of pixel,
    // 8 a channel.
    static bool Suits(const Visual* visual, int depth);

    // drawable: any drawable of the screen, at the depth of the pictures in colour.
    X11ServerPictures(Display* display, Drawable drawable, Visual* visual, int depth);
    ~X11ServerPictures();
    X11ServerPictures(const X11ServerPictures&) = delete;
    X11ServerPictures& operator=(const X11ServerPictures&) = delete;

    // 0 when the server refuses the pixmap or its pixels (an X error, caught here alone).
    Id Upload(const soft::SoftSurface& surface) override;
    void Download(Id id, soft::SoftSurface& surface) override;
    void UploadPart(const soft::SoftSurface& surface, Id id, const PixelRect& rect) override;
    void PutFrom(const soft::SoftSurface& source, int srcX, int srcY, Id dest,
                 const PixelRect& rect) override;
    void Free(Id id) override;
    bool CanBlit(DWORD rop, bool destMono, bool sourceMono) const override;
    void Blit(Id dest, bool destMono, const soft::DcColors& destColors, const PixelRect& rect, Id source,
              bool sourceMono, int srcX, int srcY, DWORD rop) override;

    // Whether pictures went up since the last call (their pixels in memory were freed then).
    bool TakeUploaded() {
        const bool uploaded = m_uploaded;
        m_uploaded = false;
        return uploaded;
    }

private:
    struct Context {
        GC gc;
        unsigned long foreground; // as last set, for XCopyPlane and fills; ~0: not yet
        unsigned long background;
    };
    // The rectangle of the picture takes the surface's pixels from (srcX, srcY) on, which lie inside it;
    // false when the images for it could not be made.
    bool Put(const soft::SoftSurface& surface, int srcX, int srcY, Id id, const PixelRect& rect);
    // A graphics context for pictures of the depth (1 or the colour depth) doing the X function.
    Context& ContextFor(bool mono, int function);
    static void SetColours(Display* display, Context& context, unsigned long foreground,
                           unsigned long background);

    Display* m_display;
    Visual* m_visual;
    int m_depth;
    X11PixelFormat m_format;
    Pixmap m_monoSample;               // a 1 x 1 pixmap of depth 1, for making its contexts
    Drawable m_colourSample;           // a drawable of the colour depth
    std::map<Pixmap, bool> m_pictures; // every pixmap held, and whether it is monochrome
    std::map<int, Context> m_contexts; // by depth (0 colour, 1 mono) * 16 + function
    bool m_uploaded = false;
};

} // namespace x11
