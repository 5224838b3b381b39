// The saver's window on a Wayland compositor: one picture of the whole window (WaylandImage) that every
// drawing lands in, and one surface per output (WaylandView) that shows the output's part of it. Each
// output's part lies at its place of the layout (WaylandLayout), at the size of its buffers.
//
// Frames: what was drawn since the last presentation goes to every output it touches, as damage in buffer
// coordinates, once the output has shown the last buffer it got (its frame callback came); an output that
// shows nothing (switched off, hidden) gets nothing, and what changed on it waits. A picture the compositor
// still reads is not drawn on: the next frame is drawn on another one, brought up to date first by copying
// what was drawn since that one was last drawn on (the previous frame's changes, when two take turns).
// Outputs that show a picture other than the one drawn on get it too, without damage, so that they let go
// of the old one. Owns its pictures and surfaces.
#pragma once

#include "WaylandConnection.h"
#include "WaylandImage.h"
#include "WaylandView.h"

#include "platform/PixelRect.h"
#include "platform/Windowing.h"
#include "platform/soft/SoftSurface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wayland {

class WaylandWindow {
public:
    // One output's part of the window.
    struct Place {
        uint32_t outputName; // the output's global name
        wl_output* output;
        PixelRect rect; // in the window; its size is the buffers'
        int32_t logicalWidth;
        int32_t logicalHeight;
    };

    // transparent: the pictures have an alpha channel, and the desktop's green lets the desktop show
    // through (KeyTransparency); otherwise they are opaque.
    WaylandWindow(WaylandConnection& connection, plat::WindowEvents* events, const std::string& title,
                  bool transparent, WaylandView::News news);
    ~WaylandWindow();
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    plat::WindowEvents* Events() const { return m_events; }
    // The window takes the size and its outputs the places: surfaces come for new outputs and go with the
    // ones that left, and the pictures are made anew (black) for a new size. False when no picture of the
    // size can be had.
    bool Arrange(int width, int height, const std::vector<Place>& places);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The picture to draw on: one the compositor does not read.
    soft::SoftSurface* Surface();
    void MarkDrawn(const PixelRect& rect);
    // From now on the window shows: every output gets its whole part with its first buffer.
    void Show();
    bool Shown() const { return m_shown; }
    // Hands what changed to the outputs that may take it (now: the tick count).
    void Present(uint32_t now);

    // ---- The outputs' surfaces ----
    size_t ViewCount() const { return m_views.size(); }
    const WaylandView& View(size_t i) const { return *m_views[i].view; }
    const Place& PlaceOf(size_t i) const { return m_views[i].place; }
    // The view of the surface; -1 for none of this window's.
    int ViewOf(const wl_surface* surface) const;
    // Where (x, y) of the view's surface, in logical units, lies in the window.
    void ToWindow(int view, double x, double y, int& windowX, int& windowY) const;
    // Every view is configured (or closed).
    bool AllConfigured() const;
    // Whether no output shows the window any more: every view has waited longer than the time given for
    // its frame callback. Where one has waited that long, a view that waits for none and has not shown a
    // frame for that long either is asked for one, to learn whether its output still shows it.
    bool EveryOutputDark(uint32_t now, uint32_t milliseconds);
    // Asks every view whose frame callback is overdue for one anew (in case the compositor dropped it).
    void AskForFramesAgain(uint32_t now, uint32_t milliseconds);
    // The pictures the window holds (for tests: how many the compositor made it keep).
    size_t ImageCount() const { return m_images.size(); }

private:
    struct Entry {
        std::unique_ptr<WaylandView> view;
        Place place;
        std::vector<PixelRect> pending;      // changed since the last buffer it got, in the window
        bool whole = true;                   // the next buffer goes with its whole part damaged
        const WaylandImage* shown = nullptr; // the picture its last buffer came from
    };

    uintptr_t Key(const Entry& entry) const { return reinterpret_cast<uintptr_t>(entry.view.get()); }
    // Draws from now on on a picture the compositor does not read, when there is one or one can be made.
    void TakeFreeImage();
    bool Opaque() const { return !m_transparent; }

    WaylandConnection& m_connection;
    plat::WindowEvents* m_events;
    std::string m_title;
    bool m_transparent;
    WaylandView::News m_news;
    int m_width = 0;
    int m_height = 0;
    std::vector<Entry> m_views;
    std::vector<std::unique_ptr<WaylandImage>> m_images;
    WaylandImage* m_current = nullptr;
    std::vector<PixelRect> m_drawn; // since the last presentation
    bool m_shown = false;
    // A buffer of the current picture went to the compositor since it was last looked at.
    bool m_mayBeRead = false;
};

} // namespace wayland
