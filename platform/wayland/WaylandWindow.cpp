/*
 * Keeps one picture for the whole window and hands each output its part of it. Drawing code gets
 * the picture from Surface and reports rectangles through MarkDrawn; Present then spreads them to
 * two kinds of list: what each other picture lacks (Stale) and what each output has yet to show
 * (pending). The current picture is therefore complete, and TakeFreeImage can bring another up to
 * date from it. Nothing reaches an output before Show has been called and its view is configured.
 */
#include "WaylandWindow.h"

#include "KeyTransparency.h"

#include <algorithm>
#include <cstring>

namespace wayland {

namespace {

// At most this many pictures: one drawn on, one the compositor reads, one an output that shows nothing
// keeps. Should every one be read, the frame is drawn on the current one all the same.
const size_t kMostImages = 3;
// More changed rectangles than this waiting for one output (or one picture) become their bounding box.
const size_t kMostRectangles = 64;

void AddRect(std::vector<PixelRect>& rects, const PixelRect& rect) {
    if (rect.Empty())
        return;
    rects.push_back(rect);
    // The 65th rectangle folds the list into one bounding box. That may cover pixels that did not
    // change, which costs some extra copying or damage but never loses a change.
    if (rects.size() > kMostRectangles) {
        PixelRect box = rects.front();
        for (const PixelRect& r : rects)
            box = box.Union(r);
        rects.assign(1, box);
    }
}

void CopyRect(const WaylandImage& from, WaylandImage& to, const PixelRect& rect) {
    const PixelRect r = rect.Intersection(PixelRect{0, 0, from.Width(), from.Height()});
    if (r.Empty())
        return;
    // Both pictures must have the same size: the clipping and the stride, in pixels of 4 bytes,
    // come from the source alone.
    const size_t stride = size_t(from.Width());
    for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(to.Pixels() + y * stride + r.left, from.Pixels() + y * stride + r.left,
                    size_t(r.Width()) * 4);
}

} // namespace

WaylandWindow::WaylandWindow(WaylandConnection& connection, plat::WindowEvents* events,
                             const std::string& title, bool transparent, WaylandView::News news)
    : m_connection(connection), m_events(events), m_title(title), m_transparent(transparent),
      m_news(std::move(news)) {}

WaylandWindow::~WaylandWindow() {
    // The surfaces go before the pictures their buffers come from.
    m_views.clear();
    m_images.clear();
}

bool WaylandWindow::Arrange(int width, int height, const std::vector<Place>& places) {
    // An empty list also leads here, so a call after a failed creation tries again even at an
    // unchanged size. Until one succeeds m_current is null, and Surface and Present do nothing.
    if (width != m_width || height != m_height || m_images.empty()) {
        m_current = nullptr;
        m_images.clear();
        std::unique_ptr<WaylandImage> image =
            WaylandImage::Create(m_connection.Shm(), width, height,
                                 m_transparent ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
        if (!image)
            return false;
        m_current = image.get();
        m_images.push_back(std::move(image));
        m_width = width;
        m_height = height;
        m_drawn.clear();
    }
    std::vector<Entry> kept;
    for (const Place& place : places) {
        auto found = std::find_if(m_views.begin(), m_views.end(), [&](const Entry& e) {
            return e.view && e.place.outputName == place.outputName;
        });
        Entry entry;
        // A closed view is not reused: its output gets a new surface, and the old entry stays
        // behind in m_views to be dropped below.
        if (found != m_views.end() && !found->view->Closed()) {
            entry = std::move(*found);
        } else {
            entry.view = std::make_unique<WaylandView>(m_connection, place.output, m_title, m_news);
        }
        entry.place = place;
        entry.pending.clear();
        // The output's place may have changed, so older rectangles mean nothing and the whole part
        // is sent. This also keeps Present from comparing entry.shown, which may name a picture
        // that is gone, before it is set anew.
        entry.whole = true;
        kept.push_back(std::move(entry));
    }
    // Entries moved into kept have a null view here. The rest are about to be destroyed, and since
    // a key is the view's address, which a later view could get again, the pictures must forget it
    // first.
    for (Entry& gone : m_views)
        if (gone.view)
            for (auto& image : m_images)
                image->Forget(Key(gone));
    m_views = std::move(kept);
    return true;
}

soft::SoftSurface* WaylandWindow::Surface() {
    if (!m_current)
        return nullptr;
    // Checked once after a presentation, not at each call, so that all drawing of one frame lands
    // in the same picture.
    if (m_mayBeRead) {
        m_mayBeRead = false;
        if (m_current->Busy())
            TakeFreeImage();
    }
    return &m_current->Surface();
}

void WaylandWindow::TakeFreeImage() {
    WaylandImage* free = nullptr;
    // Among the free pictures the one with the least to copy wins.
    for (auto& image : m_images)
        if (image.get() != m_current && !image->Busy() && (!free || image->StaleArea() < free->StaleArea()))
            free = image.get();
    if (!free && m_images.size() < kMostImages) {
        std::unique_ptr<WaylandImage> image =
            WaylandImage::Create(m_connection.Shm(), m_width, m_height,
                                 m_transparent ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
        if (image) {
            // A new picture lacks every output's part; the gaps between them are never shown.
            for (const Entry& entry : m_views)
                image->Stale().push_back(entry.place.rect);
            free = image.get();
            m_images.push_back(std::move(image));
        }
    }
    if (!free)
        return;
    // With two pictures taking turns, this copies just what was drawn in the frame before. The
    // picture left behind is complete at this moment and collects stale rectangles from the next
    // Present on.
    for (const PixelRect& r : free->Stale())
        CopyRect(*m_current, *free, r);
    free->Stale().clear();
    m_current = free;
}

void WaylandWindow::MarkDrawn(const PixelRect& rect) {
    AddRect(m_drawn, rect.Intersection(PixelRect{0, 0, m_width, m_height}));
}

void WaylandWindow::Show() {
    m_shown = true;
    for (Entry& entry : m_views)
        entry.whole = true;
}

void WaylandWindow::Present(uint32_t now) {
    if (!m_current)
        return;
    // Every picture but the current one lacks what was drawn; each output has that much more to show.
    if (!m_drawn.empty()) {
        if (m_transparent)
            KeyTransparency::Apply(m_current->Pixels(), m_width, m_drawn);
        for (auto& image : m_images)
            if (image.get() != m_current)
                for (const PixelRect& r : m_drawn)
                    AddRect(image->Stale(), r);
        for (Entry& entry : m_views)
            for (const PixelRect& r : m_drawn)
                AddRect(entry.pending, r.Intersection(entry.place.rect));
        m_drawn.clear();
    }
    if (!m_shown)
        return;
    for (Entry& entry : m_views) {
        WaylandView& view = *entry.view;
        if (!view.Configured() || view.Closed())
            continue;
        const bool changed = entry.whole || !entry.pending.empty();
        // Showing the same pixels from the current picture lets the compositor give back the old one.
        const bool moved = !changed && entry.shown && entry.shown != m_current;
        // Changes wait while a frame callback is outstanding and stay in pending. A mere move to
        // the current picture does not wait, and since it asks for no callback, it leaves an
        // outstanding one alone.
        if ((changed && view.FramePending()) || (!changed && !moved))
            continue;
        const PixelRect& place = entry.place.rect;
        std::vector<PixelRect> damage;
        if (entry.whole) {
            damage.push_back(PixelRect{0, 0, place.Width(), place.Height()});
        } else {
            // From window to buffer coordinates: with the place at left = 1920, a change from 2000
            // to 2100 becomes 80 to 180.
            for (const PixelRect& r : entry.pending)
                damage.push_back(PixelRect{r.left - place.left, r.top - place.top, r.right - place.left,
                                           r.bottom - place.top});
        }
        view.Show(m_current->Buffer(Key(entry), place), place.Width(), place.Height(), damage,
                  entry.place.logicalWidth, entry.place.logicalHeight, Opaque(), changed, now);
        m_current->Handed(Key(entry));
        entry.shown = m_current;
        entry.pending.clear();
        entry.whole = false;
        m_mayBeRead = true;
    }
}

int WaylandWindow::ViewOf(const wl_surface* surface) const {
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i].view->Surface() == surface)
            return static_cast<int>(i);
    return -1;
}

void WaylandWindow::ToWindow(int view, double x, double y, int& windowX, int& windowY) const {
    const Place& place = m_views[size_t(view)].place;
    // Buffer pixels per logical unit: a part 2880 wide shown as 1920 gives 1.5, so x = 100 lands
    // 150 pixels from the part's left edge. The view must be a valid index, not ViewOf's -1.
    const double sx = place.logicalWidth > 0 ? double(place.rect.Width()) / place.logicalWidth : 1.0;
    const double sy = place.logicalHeight > 0 ? double(place.rect.Height()) / place.logicalHeight : 1.0;
    windowX = place.rect.left + int(x * sx);
    windowY = place.rect.top + int(y * sy);
}

bool WaylandWindow::AllConfigured() const {
    return std::all_of(m_views.begin(), m_views.end(),
                       [](const Entry& e) { return e.view->Configured() || e.view->Closed(); });
}

bool WaylandWindow::EveryOutputDark(uint32_t now, uint32_t milliseconds) {
    const auto overdue = [&](const Entry& e) {
        // The unsigned difference stays right when the tick count wraps around.
        return e.view->FramePending() && now - e.view->FrameAskedAt() >= milliseconds;
    };
    if (m_views.empty() || !std::any_of(m_views.begin(), m_views.end(), overdue))
        return false;
    bool dark = true;
    for (Entry& entry : m_views) {
        WaylandView& view = *entry.view;
        if (overdue(entry) || !view.Configured() || view.Closed())
            continue;
        dark = false;
        // An idle view proves nothing either way, so it is asked. With 1000 ms: one view is
        // overdue at 6000, another last showed a frame at 4500 and is asked now; if neither has
        // answered by 7000, both are overdue and the result is true.
        if (!view.FramePending() && now - view.FrameDoneAt() >= milliseconds)
            view.AskForFrame(now);
    }
    return dark;
}

void WaylandWindow::AskForFramesAgain(uint32_t now, uint32_t milliseconds) {
    // Asking resets FrameAskedAt, so a view is asked again only after another full interval.
    for (Entry& entry : m_views)
        if (entry.view->FramePending() && now - entry.view->FrameAskedAt() >= milliseconds)
            entry.view->AskForFrame(now);
}

} // namespace wayland
