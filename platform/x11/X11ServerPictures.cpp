/*
 * Keeps bitmaps as pixmaps on the X server and turns raster operations into X requests between
 * them. Pixels cross the connection only in Put and Download, which work band by band and convert
 * between the surface's channel order and the visual's. Drawing goes through a cache of graphics
 * contexts, one for each pair of depth and X function, whose last colours are remembered to spare
 * requests. Callers ask Suits before building on a visual and CanBlit before Blit, which does not
 * check the operation again. Pixmaps are recorded on upload, and that record decides what Free and
 * the destructor release.
 */
#include "X11ServerPictures.h"

#include "X11ErrorTrap.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace x11 {

namespace {

// Pixels go up and come back in bands of rows of at most this many bytes, so that no copy of a whole
// screen is made in memory on the way.
const size_t kBandBytes = 256 * 1024;

// The result is -1 for an operation without a counterpart here; CanBlit turns that into a refusal,
// so it must be asked before the value reaches ContextFor.
int FunctionOf(DWORD rop) {
    switch (rop) {
    case SRCCOPY:
        return GXcopy;
    case SRCPAINT:
        return GXor;
    case SRCAND:
        return GXand;
    case SRCINVERT:
        return GXxor;
    case WHITENESS:
        return GXset;
    default:
        return -1;
    }
}

// At 1920 pixels of 4 bytes a row takes 7680 bytes, which gives bands of 34 rows. A row longer
// than the whole band limit would give 0, hence the minimum of 1, without which the loops over
// bands would not advance.
int BandRows(int width, int bytesPerPixel) {
    const size_t rowBytes = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(bytesPerPixel);
    return static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes));
}

} // namespace

bool X11ServerPictures::Suits(const Visual* visual, int depth) {
    if (!visual || visual->c_class != TrueColor || depth != 24)
        return false;
    const unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    // Each mask, shifted down to its lowest set bit, must be exactly 0xFF: 0xFF0000 passes, while
    // 0xF800 becomes 0x1F and is refused. Three masks of 8 bits can fill 0xFFFFFF together only if
    // they do not overlap and leave no gap.
    unsigned long all = 0;
    for (unsigned long mask : masks) {
        unsigned long bits = mask;
        while (bits && !(bits & 1))
            bits >>= 1;
        if (bits != 0xFF)
            return false;
        all |= mask;
    }
    return all == 0xFFFFFF;
}

X11ServerPictures::X11ServerPictures(Display* display, Drawable drawable, Visual* visual, int depth)
    : m_display(display), m_visual(visual), m_depth(depth), m_format(visual),
      m_monoSample(XCreatePixmap(display, drawable, 1, 1, 1)), m_colourSample(drawable) {}

X11ServerPictures::~X11ServerPictures() {
    // Only pixmaps made by Upload are in the map; the drawable given to the constructor remains
    // the caller's.
    for (const auto& entry : m_pictures)
        XFreePixmap(m_display, entry.first);
    for (const auto& entry : m_contexts)
        XFreeGC(m_display, entry.second.gc);
    XFreePixmap(m_display, m_monoSample);
}

X11ServerPictures::Context& X11ServerPictures::ContextFor(bool mono, int function) {
    // X function codes run from 0 to 15, so adding 16 keeps the two depths apart: GXcopy (3) is
    // key 3 in colour and 19 in monochrome.
    const int key = (mono ? 16 : 0) + function;
    auto it = m_contexts.find(key);
    if (it == m_contexts.end()) {
        XGCValues values = {};
        values.function = function;
        // Copies between pixmaps expose nothing: no event comes back for them.
        values.graphics_exposures = False;
        // X accepts a context only for drawables of the depth it was created with, which is why a
        // sample of each depth is kept.
        const GC gc = XCreateGC(m_display, mono ? m_monoSample : m_colourSample,
                                GCFunction | GCGraphicsExposures, &values);
        // The ~0 colours equal no 24-bit pixel value, so the first SetColours sends both.
        // References into a std::map survive later insertions, so the one returned stays usable.
        it = m_contexts.emplace(key, Context{gc, ~0ul, ~0ul}).first;
    }
    return it->second;
}

void X11ServerPictures::SetColours(Display* display, Context& context, unsigned long foreground,
                                   unsigned long background) {
    // The remembered values hold only while nothing else changes the colours of these contexts.
    if (context.foreground != foreground)
        XSetForeground(display, context.gc, foreground);
    if (context.background != background)
        XSetBackground(display, context.gc, background);
    context.foreground = foreground;
    context.background = background;
}

// The server may refuse the pixmap (it has no memory for one so large, or a side is beyond 32767) or its
// pixels; the trap takes the errors of these requests alone, and the picture then stays in memory.
soft::SoftServer::Id X11ServerPictures::Upload(const soft::SoftSurface& surface) {
    if (surface.Width() <= 0 || surface.Height() <= 0 || !surface.HasPixels())
        return 0;
    const unsigned depth = surface.IsMono() ? 1u : static_cast<unsigned>(m_depth);
    X11ErrorTrap trap(m_display);
    const Pixmap pixmap = XCreatePixmap(m_display, m_colourSample, static_cast<unsigned>(surface.Width()),
                                        static_cast<unsigned>(surface.Height()), depth);
    // Xlib hands out the pixmap's id without waiting for the server, so the id proves nothing; a
    // refusal shows only in the trap's result.
    const bool put = Put(surface, 0, 0, pixmap, PixelRect{0, 0, surface.Width(), surface.Height()});
    if (trap.Finish() != Success || !put) {
        X11ErrorTrap freeing(m_display); // a pixmap never made is no pixmap to free either
        XFreePixmap(m_display, pixmap);
        freeing.Finish();
        return 0;
    }
    m_pictures.emplace(pixmap, surface.IsMono());
    // Set only on success; TakeUploaded reads and clears it.
    m_uploaded = true;
    return pixmap;
}

void X11ServerPictures::UploadPart(const soft::SoftSurface& surface, Id id, const PixelRect& rect) {
    // The source position is taken from the clipped rectangle, so a part that sticks out at the
    // left or top still lands on its own pixels.
    const PixelRect part = rect.Intersection(PixelRect{0, 0, surface.Width(), surface.Height()});
    Put(surface, part.left, part.top, id, part);
}

void X11ServerPictures::PutFrom(const soft::SoftSurface& source, int srcX, int srcY, Id dest,
                                const PixelRect& rect) {
    // Nothing is clipped on this path: the caller must make sure that the source pixels for the
    // whole rectangle exist.
    Put(source, srcX, srcY, dest, rect);
}

bool X11ServerPictures::Put(const soft::SoftSurface& surface, int srcX, int srcY, Id id,
                            const PixelRect& part) {
    // Having nothing to put counts as success.
    if (part.Empty() || !surface.HasPixels())
        return true;
    const bool mono = surface.IsMono();
    const int width = part.Width();
    const int band = BandRows(width, 4);
    std::vector<COLORREF> row(static_cast<size_t>(width));
    for (int top = part.top; top < part.bottom; top += band) {
        const int rows = std::min(band, part.bottom - top);
        // The image is made without data first, because its bytes per row, needed for the
        // allocation, come from Xlib.
        XImage* image =
            mono ? XCreateImage(m_display, m_visual, 1, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                static_cast<unsigned>(rows), 8, 0)
                 : XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                                static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, 0);
        if (!image)
            return false;
        image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), rows));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        for (int y = 0; y < rows; ++y) {
            // top counts in the picture's rows and is brought back to the surface's. With part.top
            // 10, srcY 5 and bands of 34 rows, the second band starts at top 44 and reads from
            // surface row 39.
            const COLORREF* in = surface.Row(srcY + top - part.top + y) + srcX;
            if (mono) {
                // Only an exact kWhite becomes a 1 bit; any other value counts as black.
                for (int x = 0; x < width; ++x)
                    XPutPixel(image, x, y, in[x] == soft::SoftSurface::kWhite ? 1 : 0);
                continue;
            }
            // WriteRow expects colour references, so the surface's own channel order is undone
            // first.
            for (int x = 0; x < width; ++x)
                row[x] = soft::SoftSurface::InOrder(in[x], surface.Order());
            m_format.WriteRow(image, 0, y, row.data(), width);
        }
        Context& copy = ContextFor(mono, GXcopy);
        // XPutImage has copied or sent the pixels by the time it returns, so the image can be
        // destroyed straight away.
        XPutImage(m_display, id, copy.gc, image, 0, 0, part.left, top, static_cast<unsigned>(width),
                  static_cast<unsigned>(rows));
        XDestroyImage(image); // frees the pixels too
    }
    return true;
}

void X11ServerPictures::Download(Id id, soft::SoftSurface& surface) {
    const int width = surface.Width();
    if (width <= 0 || surface.Height() <= 0 || !surface.HasPixels())
        return;
    const bool mono = surface.IsMono();
    const int band = BandRows(width, 4);
    std::vector<COLORREF> row(static_cast<size_t>(width));
    for (int top = 0; top < surface.Height(); top += band) {
        const int rows = std::min(band, surface.Height() - top);
        // Each band is a round trip to the server. The picture must be at least as large as the
        // surface, since X refuses to read outside a pixmap. On failure the bands already read
        // stay in the surface and the rest of it is left as it was.
        XImage* image = XGetImage(m_display, id, 0, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(rows), AllPlanes, ZPixmap);
        if (!image)
            return;
        for (int y = 0; y < rows; ++y) {
            COLORREF* out = surface.Row(top + y);
            if (mono) {
                for (int x = 0; x < width; ++x)
                    out[x] = XGetPixel(image, x, y) ? soft::SoftSurface::kWhite : soft::SoftSurface::kBlack;
                continue;
            }
            m_format.ReadRow(image, 0, y, row.data(), width);
            for (int x = 0; x < width; ++x)
                out[x] = soft::SoftSurface::InOrder(row[x], surface.Order());
        }
        XDestroyImage(image);
    }
}

void X11ServerPictures::Free(Id id) {
    // Ids not made by Upload, such as 0 or a window's, are ignored.
    const auto it = m_pictures.find(id);
    if (it == m_pictures.end())
        return;
    XFreePixmap(m_display, it->first);
    m_pictures.erase(it);
}

bool X11ServerPictures::CanBlit(DWORD rop, bool destMono, bool sourceMono) const {
    // WHITENESS passes for any pair of depths, as its result does not depend on the source.
    if (FunctionOf(rop) < 0)
        return false;
    // Colour onto monochrome compares every pixel with a colour: no copy of the server does that.
    return !(destMono && !sourceMono && rop != WHITENESS);
}

void X11ServerPictures::Blit(Id dest, bool destMono, const soft::DcColors& destColors, const PixelRect& rect,
                             Id source, bool sourceMono, int srcX, int srcY, DWORD rop) {
    const int function = FunctionOf(rop);
    const unsigned width = static_cast<unsigned>(rect.Width());
    const unsigned height = static_cast<unsigned>(rect.Height());
    Context& context = ContextFor(destMono, function);
    if (!source) {
        // For WHITENESS the function is GXset, which sets every bit whatever the foreground, so no
        // colours are set beforehand.
        XFillRectangle(m_display, dest, context.gc, rect.left, rect.top, width, height);
    } else if (sourceMono && !destMono) {
        // The mask's white bits take the destination's background colour, its black bits the text colour.
        SetColours(m_display, context,
                   m_format.FromColor(destColors.background & soft::SoftSurface::kRgbBits),
                   m_format.FromColor(destColors.text & soft::SoftSurface::kRgbBits));
        // XCopyPlane paints 1 bits in the foreground, which is why the background colour was
        // passed as the foreground. With a white background, black text and SRCAND, 1 bits leave
        // the destination as it is and 0 bits turn it black.
        XCopyPlane(m_display, source, dest, context.gc, srcX, srcY, width, height, rect.left, rect.top, 1);
    } else {
        // XCopyArea needs equal depths on both sides, so this branch serves colour to colour and
        // monochrome to monochrome.
        XCopyArea(m_display, source, dest, context.gc, srcX, srcY, width, height, rect.left, rect.top);
    }
}

} // namespace x11
