// Software GDI handing its BitBlts to a display server that keeps the pictures (SoftGdi::UseServer): a
// script of drawing calls leaves, after every call, exactly the pixels it leaves drawn in memory alone, in
// the window and in every bitmap, whichever way each call went (on the server, in memory on pixels read
// back, or in memory on a window drawn on the server); a bitmap goes up to the server once, when it is
// first copied into a picture the server holds. The server here is a model that keeps its pictures as
// software surfaces; the X server's own is tested in tests/platform/x11.
#include "platform/soft/SoftGdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

uintptr_t NewHandle() {
    static uintptr_t next = 0x40000;
    next += 4;
    return next;
}

// Keeps each picture as a surface and runs the operations with the software raster; declines colour onto
// monochrome, as the X server's copies cannot do it.
class ModelServer final : public soft::SoftServer {
public:
    Id Upload(const soft::SoftSurface& surface) override {
        ++uploads;
        if (refuse)
            return 0;
        pictures.emplace(next, surface);
        return next++;
    }
    void Download(Id id, soft::SoftSurface& surface) override {
        ++downloads;
        const soft::SoftSurface& kept = pictures.at(id);
        for (int y = 0; y < kept.Height(); ++y)
            for (int x = 0; x < kept.Width(); ++x)
                surface.Set(x, y, kept.At(x, y));
    }
    void UploadPart(const soft::SoftSurface& surface, Id id, const PixelRect& rect) override {
        soft::SoftRaster::Blit(pictures.at(id), soft::DcColors(), rect.left, rect.top, rect.Width(),
                               rect.Height(), &surface, soft::DcColors(), rect.left, rect.top, SRCCOPY);
    }
    void PutFrom(const soft::SoftSurface& source, int srcX, int srcY, Id dest,
                 const PixelRect& rect) override {
        ++puts;
        soft::SoftRaster::Blit(pictures.at(dest), soft::DcColors(), rect.left, rect.top, rect.Width(),
                               rect.Height(), &source, soft::DcColors(), srcX, srcY, SRCCOPY);
    }
    void Free(Id id) override { pictures.erase(id); }
    bool CanBlit(DWORD rop, bool destMono, bool sourceMono) const override {
        return soft::SoftRaster::IsKnown(rop) && !(destMono && !sourceMono && rop != WHITENESS);
    }
    void Blit(Id dest, bool, const soft::DcColors& destColors, const PixelRect& rect, Id source, bool,
              int srcX, int srcY, DWORD rop) override {
        ++blits;
        soft::SoftRaster::Blit(pictures.at(dest), destColors, rect.left, rect.top, rect.Width(),
                               rect.Height(), source ? &pictures.at(source) : nullptr, soft::DcColors(), srcX,
                               srcY, rop);
    }

    std::map<Id, soft::SoftSurface> pictures;
    Id next = 1;
    int uploads = 0;
    int downloads = 0;
    int puts = 0; // PutFrom
    int blits = 0;
    bool refuse = false; // every upload fails, as the X server's does when it has no memory for a pixmap
};

// One window of 12 x 10 and the desktop; the window's pixels are kept by the server when there is one,
// read back into memory when the drawing in memory needs them, as the X11 side does.
class ModelWindows final : public soft::SoftWindowSurfaces {
public:
    static constexpr int kWidth = 12;
    static constexpr int kHeight = 10;

    explicit ModelWindows(ModelServer* server) : m_server(server), m_desktopSurface(kWidth, kHeight, false) {
        if (server)
            m_picture = server->Upload(soft::SoftSurface(kWidth, kHeight, false));
        else
            m_memory.emplace(kWidth, kHeight, false);
    }
    HWND Desktop() const override { return m_desktop; }
    bool Exists(HWND hWnd) const override { return hWnd == m_desktop || hWnd == window; }
    soft::SoftSurface* ClientSurface(HWND hWnd) override {
        if (hWnd == m_desktop)
            return &m_desktopSurface;
        if (!m_server)
            return &*m_memory;
        if (!m_readBack) {
            m_readBack.emplace(kWidth, kHeight, false);
            m_server->Download(m_picture, *m_readBack);
        }
        return &*m_readBack;
    }
    void Drawn(HWND, const PixelRect& rect) override {
        if (m_server)
            m_server->UploadPart(*m_readBack, m_picture, rect);
    }
    soft::SoftServer::Id ServerId(HWND hWnd, int& width, int& height) override {
        width = kWidth;
        height = kHeight;
        return hWnd == window ? m_picture : 0;
    }
    void DrawnOnServer(HWND, const PixelRect&) override { m_readBack.reset(); }

    const HWND window = reinterpret_cast<HWND>(NewHandle());

private:
    ModelServer* m_server;
    const HWND m_desktop = reinterpret_cast<HWND>(NewHandle());
    soft::SoftSurface m_desktopSurface;
    soft::SoftServer::Id m_picture = 0;
    std::optional<soft::SoftSurface> m_memory;   // without a server
    std::optional<soft::SoftSurface> m_readBack; // with one
};

// A window, a colour bitmap and a monochrome bitmap, drawn by one software GDI, with or without a server.
struct Scene {
    explicit Scene(bool onServer)
        : windows(onServer ? &server : nullptr), gdi(windows, NewHandle), window(gdi.GetDC(windows.window)) {
        if (onServer)
            gdi.UseServer(&server);
        colour = gdi.CreateCompatibleDC(window);
        colourBitmap = gdi.CreateCompatibleBitmap(window, 8, 6);
        gdi.SelectObject(colour, colourBitmap);
        mono = gdi.CreateCompatibleDC(window);
        monoBitmap = gdi.CreateCompatibleBitmap(mono, 8, 6); // against the DC's one-bit stock bitmap
        gdi.SelectObject(mono, monoBitmap);
    }

    // Every pixel of the window and of both bitmaps.
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> all = gdi.ReadPixels(window, 0, 0, ModelWindows::kWidth, ModelWindows::kHeight);
        for (HDC hDC : {colour, mono}) {
            const std::vector<COLORREF> bitmap = gdi.ReadPixels(hDC, 0, 0, 8, 6);
            all.insert(all.end(), bitmap.begin(), bitmap.end());
        }
        return all;
    }

    ModelServer server;
    ModelWindows windows;
    soft::SoftGdi gdi;
    HDC window;
    HDC colour;
    HBITMAP colourBitmap;
    HDC mono;
    HBITMAP monoBitmap;
};

struct Step {
    const char* what;
    std::function<void(Scene&)> run;
};

const std::vector<Step>& Script() {
    static const std::vector<Step> steps = {
        {"a pattern set pixel by pixel",
         [](Scene& s) {
             for (int y = 0; y < 6; ++y)
                 for (int x = 0; x < 8; ++x)
                     s.gdi.SetPixel(s.colour, x, y, RGB(x * 30, y * 40, (x ^ y) * 20));
             s.gdi.SetPixel(s.colour, 3, 2, RGB(255, 255, 255));
         }},
        {"colour onto monochrome, white where the background colour is",
         [](Scene& s) {
             s.gdi.SetBkColor(s.colour, RGB(90, 80, 20));
             s.gdi.BitBlt(s.mono, 0, 0, 8, 6, s.colour, 0, 0, SRCCOPY);
         }},
        {"the bitmap into the window, partly outside it",
         [](Scene& s) { s.gdi.BitBlt(s.window, 6, 5, 8, 6, s.colour, 0, 0, SRCCOPY); }},
        {"the mask in the DC's colours",
         [](Scene& s) {
             s.gdi.SetTextColor(s.window, RGB(1, 2, 3));
             s.gdi.SetBkColor(s.window, RGB(200, 150, 100));
             s.gdi.BitBlt(s.window, 1, 1, 8, 6, s.mono, 0, 0, SRCPAINT);
         }},
        {"AND, XOR, whiteness",
         [](Scene& s) {
             s.gdi.BitBlt(s.window, 2, 0, 8, 6, s.colour, 0, 0, SRCAND);
             s.gdi.BitBlt(s.window, 0, 3, 8, 6, s.colour, 1, 1, SRCINVERT);
             s.gdi.BitBlt(s.window, 9, 0, 2, 2, nullptr, 0, 0, WHITENESS);
         }},
        {"the window onto itself, overlapping, and a negative width",
         [](Scene& s) {
             s.gdi.BitBlt(s.window, 2, 1, 6, 5, s.window, 0, 0, SRCCOPY);
             s.gdi.BitBlt(s.window, 5, 5, -3, 2, s.colour, 7, 0, SRCCOPY);
         }},
        {"a bitmap the server holds drawn in memory, then copied again",
         [](Scene& s) {
             s.gdi.SetPixel(s.colour, 0, 0, RGB(7, 8, 9));
             s.gdi.BitBlt(s.window, 0, 0, 3, 3, s.colour, 0, 0, SRCCOPY);
         }},
        {"a monochrome bitmap the server holds, given colour again",
         [](Scene& s) {
             s.gdi.SetBkColor(s.colour, RGB(0, 40, 0));
             s.gdi.BitBlt(s.mono, 2, 2, 4, 3, s.colour, 0, 0, SRCCOPY);
             s.gdi.BitBlt(s.window, 4, 4, 8, 6, s.mono, 0, 0, SRCAND);
         }},
        {"the window into a bitmap and a stretch into the window",
         [](Scene& s) {
             s.gdi.BitBlt(s.colour, 0, 0, 8, 6, s.window, 3, 2, SRCPAINT);
             s.gdi.StretchBlt(s.window, 0, 6, 6, 4, s.colour, 0, 0, 3, 2, SRCCOPY);
         }},
    };
    return steps;
}

} // namespace

TEST(SoftServer, DrawingOnTheServerLeavesThePixelsOfTheDrawingInMemoryAfterEveryCall) {
    Scene inMemory(false);
    Scene onServer(true);
    for (const Step& step : Script()) {
        step.run(inMemory);
        step.run(onServer);
        ASSERT_EQ(onServer.Pixels(), inMemory.Pixels()) << step.what;
    }
    EXPECT_GT(onServer.server.blits, 0) << "the server drew";
}

TEST(SoftServer, ABitmapGoesUpOnceWhenFirstCopiedIntoAPictureTheServerHolds) {
    Scene s(true);
    const int atStart = s.server.uploads; // the window's own picture
    s.gdi.SetPixel(s.colour, 1, 1, RGB(10, 20, 30));
    s.gdi.BitBlt(s.colour, 0, 0, 8, 6, s.colour, 0, 0, SRCINVERT);
    EXPECT_EQ(s.server.uploads, atStart) << "drawing between bitmaps in memory stays there";
    for (int i = 0; i < 3; ++i)
        s.gdi.BitBlt(s.window, i, 0, 8, 6, s.colour, 0, 0, SRCCOPY);
    EXPECT_EQ(s.server.uploads, atStart + 1);
    EXPECT_EQ(s.gdi.GetPixel(s.colour, 1, 1), RGB(0, 0, 0)) << "read back";
    s.gdi.SetPixel(s.colour, 1, 1, RGB(50, 60, 70));
    s.gdi.BitBlt(s.window, 0, 0, 8, 6, s.colour, 0, 0, SRCCOPY);
    EXPECT_EQ(s.server.uploads, atStart + 1) << "what was drawn in memory went up as a part";
    EXPECT_EQ(s.gdi.GetPixel(s.window, 1, 1), RGB(50, 60, 70));

    // Deleted, the bitmap's picture goes.
    const size_t held = s.server.pictures.size();
    s.gdi.SelectObject(s.colour, s.gdi.CreateCompatibleBitmap(s.window, 1, 1));
    EXPECT_TRUE(s.gdi.DeleteObject(s.colourBitmap));
    EXPECT_EQ(s.server.pictures.size(), held - 1);
}

// A server that refuses a bitmap (an X server without memory for a pixmap of its size) leaves it to the
// drawing in memory: the window still gets exactly the pixels of the drawing in memory alone, and the
// server is asked for each bitmap once, not at every copy.
TEST(SoftServer, ABitmapTheServerRefusesIsDrawnInMemoryAndAskedForOnce) {
    Scene inMemory(false);
    Scene onServer(true);
    const int atStart = onServer.server.uploads; // the window's own picture
    onServer.server.refuse = true;
    for (const Step& step : Script()) {
        step.run(inMemory);
        step.run(onServer);
        ASSERT_EQ(onServer.Pixels(), inMemory.Pixels()) << step.what;
    }
    // A plain copy of it onto the window, drawn there since, reads nothing back: its pixels go as they are.
    for (int i = 0; i < 3; ++i) {
        for (Scene* s : {&inMemory, &onServer}) {
            s->gdi.BitBlt(s->window, 9, 0, 2, 2, nullptr, 0, 0, WHITENESS);
            const int downloads = s->server.downloads;
            s->gdi.BitBlt(s->window, i, 1, 8, 6, s->colour, 0, 0, SRCCOPY);
            EXPECT_EQ(s->server.downloads, downloads) << "copy " << i;
        }
        ASSERT_EQ(onServer.Pixels(), inMemory.Pixels()) << "copy " << i;
    }
    EXPECT_GE(onServer.server.puts, 3);
    EXPECT_EQ(onServer.server.uploads - atStart, 2) << "the colour and the monochrome bitmap, once each";
    EXPECT_EQ(onServer.server.pictures.size(), 1u) << "the window's picture alone";
    EXPECT_GT(onServer.server.blits, 0) << "the window's own copies still ran on the server";
}

// A picture kept on the server alone (the desktop's) has no pixels in memory once it is up; read there, or
// drawn on in memory, it reads and draws as the drawing in memory alone does, and what was read back is let
// go again. A server that refuses it leaves it in memory.
TEST(SoftServer, APictureKeptOnTheServerAloneReadsBackAndIsLetGoAgain) {
    Scene inMemory(false);
    Scene onServer(true);
    for (Scene* s : {&inMemory, &onServer})
        Script()[0].run(*s); // a pattern in the colour bitmap
    EXPECT_FALSE(inMemory.gdi.KeepOnServerOnly(inMemory.colourBitmap)) << "no server";
    ASSERT_TRUE(onServer.gdi.KeepOnServerOnly(onServer.colourBitmap));
    EXPECT_FALSE(onServer.gdi.HasPixelsInMemory(onServer.colourBitmap));
    EXPECT_FALSE(onServer.gdi.LetGoOfReadBacks()) << "nothing read back yet";

    EXPECT_EQ(onServer.gdi.GetPixel(onServer.colour, 3, 2), RGB(255, 255, 255)) << "read back";
    EXPECT_TRUE(onServer.gdi.HasPixelsInMemory(onServer.colourBitmap));
    EXPECT_TRUE(onServer.gdi.LetGoOfReadBacks());
    EXPECT_FALSE(onServer.gdi.HasPixelsInMemory(onServer.colourBitmap));
    for (const Step& step : Script()) {
        step.run(inMemory);
        step.run(onServer);
        ASSERT_EQ(onServer.Pixels(), inMemory.Pixels()) << step.what;
        onServer.gdi.LetGoOfReadBacks();
        EXPECT_FALSE(onServer.gdi.HasPixelsInMemory(onServer.colourBitmap)) << step.what;
    }

    // A bitmap drawn from it goes up itself: the copy runs on the server, and nothing of the picture kept
    // there comes back.
    std::vector<std::vector<COLORREF>> drawn;
    for (Scene* s : {&inMemory, &onServer}) {
        const HDC part = s->gdi.CreateCompatibleDC(s->window);
        const HBITMAP partBitmap = s->gdi.CreateCompatibleBitmap(s->window, 5, 4);
        s->gdi.SelectObject(part, partBitmap);
        s->gdi.SetPixel(part, 4, 3, RGB(1, 2, 3));
        const int downloads = s->server.downloads;
        s->gdi.BitBlt(part, 0, 0, 4, 3, s->colour, 2, 1, SRCCOPY);
        EXPECT_EQ(s->server.downloads, downloads);
        EXPECT_FALSE(s->gdi.HasPixelsInMemory(s->colourBitmap) && s == &onServer);
        drawn.push_back(s->gdi.ReadPixels(part, 0, 0, 5, 4));
    }
    EXPECT_EQ(drawn[1], drawn[0]);

    Scene refused(true);
    refused.server.refuse = true;
    EXPECT_FALSE(refused.gdi.KeepOnServerOnly(refused.colourBitmap));
    EXPECT_TRUE(refused.gdi.HasPixelsInMemory(refused.colourBitmap));
}

// The server outlives its pictures: detached (as the X11 side detaches it before it closes the display), it
// hands every bitmap it holds back to the drawing in memory and keeps none of them, so that the bitmaps read
// and draw as before, not black, and deleting one later asks nothing of the server.
TEST(SoftServer, DetachingTheServerBringsEveryBitmapBackIntoMemory) {
    Scene inMemory(false);
    Scene onServer(true);
    for (const Step& step : Script()) {
        step.run(inMemory);
        step.run(onServer);
    }
    // Drawn on the server last, the bitmap's pixels are there alone.
    for (Scene* s : {&inMemory, &onServer})
        s->gdi.BitBlt(s->colour, 0, 0, 8, 6, s->window, 2, 1, SRCCOPY);
    const std::vector<COLORREF> colour = inMemory.gdi.ReadPixels(inMemory.colour, 0, 0, 8, 6);
    const std::vector<COLORREF> mono = inMemory.gdi.ReadPixels(inMemory.mono, 0, 0, 8, 6);
    const int windowPictures = 1;
    ASSERT_GT(onServer.server.pictures.size(), size_t{windowPictures}) << "the script put bitmaps there";

    onServer.gdi.UseServer(nullptr);

    EXPECT_EQ(onServer.server.pictures.size(), size_t{windowPictures}) << "only the window's own is left";
    EXPECT_EQ(onServer.gdi.ReadPixels(onServer.colour, 0, 0, 8, 6), colour);
    EXPECT_EQ(onServer.gdi.ReadPixels(onServer.mono, 0, 0, 8, 6), mono);
    for (Scene* s : {&inMemory, &onServer})
        s->gdi.BitBlt(s->colour, 2, 2, 4, 3, s->mono, 0, 0, SRCINVERT);
    EXPECT_EQ(onServer.gdi.ReadPixels(onServer.colour, 0, 0, 8, 6),
              inMemory.gdi.ReadPixels(inMemory.colour, 0, 0, 8, 6));
    const int blits = onServer.server.blits;
    onServer.gdi.SelectObject(onServer.colour, onServer.gdi.CreateCompatibleBitmap(onServer.window, 1, 1));
    EXPECT_TRUE(onServer.gdi.DeleteObject(onServer.colourBitmap));
    EXPECT_EQ(onServer.server.blits, blits);
}
