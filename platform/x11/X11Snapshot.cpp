/*
 * Produces a picture of the desktop at the size of a given area, falling back to a plain dark
 * fill. Take picks one source by its flag. The daemon's way finds a helper program, lets it draw
 * into a pixmap made for the purpose and reads that pixmap; the other way reads the root window
 * directly. Both end in Read, which fetches bands of rows and has CopyImage convert them into the
 * surface. Nothing is kept between calls, and a failure on either way comes back as false.
 */
#include "X11Snapshot.h"

#include "X11ErrorTrap.h"
#include "X11PixelFormat.h"

#include "platform/linux/LinuxHelper.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace x11 {

namespace {

// Time limit handed over with the helper's run; the caller of Take is held up for as long as the
// helper works.
const int kGetImageSeconds = 10;
// The most bytes of pixels read from the server at once.
const size_t kBandBytes = 4 * 1024 * 1024;

// Hexadecimal with its prefix, so 4096 becomes "0x1000". The longest 64-bit value needs 19
// characters with the terminator, well within the buffer.
std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

bool IsExecutable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// Null when the window's attributes can't be had, and depth is then left as it was. The visual
// belongs to the display and must not be freed by the caller.
const Visual* VisualOf(Display* display, Window window, int& depth) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    depth = attributes.depth;
    return attributes.visual;
}

} // namespace

soft::SoftSurface X11Snapshot::Take(Display* display, Window target, const RECT& area, bool underDaemon) {
    soft::SoftSurface picture(area.right - area.left, area.bottom - area.top, false);
    // Filled before reading because FromRoot writes just the part of the area that lies on the
    // screen; the rest keeps this colour.
    picture.Fill(kDarkBackground);
    if (underDaemon && FromDaemon(display, target, picture))
        return picture;
    if (!underDaemon && FromRoot(display, area, picture))
        return picture;
    // Filled again because a read that fails midway has already copied its earlier bands, and half
    // a desktop must not be returned.
    picture.Fill(kDarkBackground);
    return picture;
}

// The fixed places are tried before PATH, as the helper usually lies outside the folders that PATH
// names. The first executable match wins.
std::string X11Snapshot::FindGetImage() {
    for (const char* path :
         {"/usr/libexec/xscreensaver/xscreensaver-getimage", "/usr/lib/xscreensaver/xscreensaver-getimage",
          "/usr/local/libexec/xscreensaver/xscreensaver-getimage"})
        if (IsExecutable(path))
            return path;
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "";
    size_t start = 0;
    while (start <= folders.size()) {
        // Without a further colon, find gives npos and min turns it into the end of the string.
        // For "/a::/b" the passes cover 0 to 2, 3 to 3 and 4 to 6; the empty middle entry is
        // skipped by the test below, and start = 7 ends the loop. An unset PATH makes one empty
        // pass.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/xscreensaver-getimage";
        if (end > start && IsExecutable(candidate))
            return candidate;
        start = end + 1;
    }
    return std::string();
}

bool X11Snapshot::FromDaemon(Display* display, Window target, soft::SoftSurface& picture) {
    const std::string program = FindGetImage();
    int depth = 0;
    const Visual* visual = VisualOf(display, target, depth);
    if (program.empty() || !visual)
        return false;
    const unsigned width = static_cast<unsigned>(picture.Width());
    const unsigned height = static_cast<unsigned>(picture.Height());
    // XCreatePixmap returns an id at once, while a refusal arrives later as an X error, so the
    // trap has to be in place before the call. The pixmap takes the target's depth so that its
    // pixels can be read by the target's visual.
    X11ErrorTrap trap(display);
    const Pixmap pixmap = XCreatePixmap(display, target, width, height, static_cast<unsigned>(depth));
    // The helper must find the pixmap on the server; one it refused (no memory for it) leaves no picture.
    if (trap.Finish() != Success)
        return false;
    std::string messages;
    bool ok = RunGetImage(program, DisplayString(display), target, pixmap, messages);
    // Desktop grabs may be switched off in the user's settings; the helper then draws colour bars, which
    // are no desktop.
    if (messages.find("colorbars") != std::string::npos)
        ok = false;
    if (ok)
        ok = Read(display, pixmap, visual, PixelRect{0, 0, picture.Width(), picture.Height()}, 0, 0, picture);
    // Reached whether or not the helper and the read succeeded, so the pixmap doesn't outlive a
    // failed attempt.
    XFreePixmap(display, pixmap);
    return ok;
}

bool X11Snapshot::FromRoot(Display* display, const RECT& area, soft::SoftSurface& picture) {
    const Window root = DefaultRootWindow(display);
    int depth = 0;
    const Visual* visual = VisualOf(display, root, depth);
    if (!visual)
        return false;
    // Only the part of the area that lies on the screen can be read.
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, DisplayWidth(display, DefaultScreen(display)));
    const int bottom = std::min<int>(area.bottom, DisplayHeight(display, DefaultScreen(display)));
    if (left >= right || top >= bottom)
        return false;
    // The offsets put the clipped part back where it belongs in the picture. With area.left =
    // -100, left becomes 0 and x is 100, so the screen's first column lands in column 100 of the
    // picture.
    return Read(display, root, visual, PixelRect{left, top, right, bottom}, left - area.left, top - area.top,
                picture);
}

// In bands of rows, so that no second copy of a whole screen is made in memory on the way.
bool X11Snapshot::Read(Display* display, Drawable drawable, const Visual* visual, const PixelRect& rect,
                       int x, int y, soft::SoftSurface& picture) {
    const int width = rect.Width();
    // The rectangle must not be empty, since its width divides here. A row of 1920 pixels is
    // reckoned at 7680 bytes, which gives 546 rows a band, so 1080 rows take two reads of 546 and
    // 534. At least one row is taken even when it exceeds the limit, or the loop would never
    // advance.
    const int band = std::max(1, static_cast<int>(kBandBytes / (static_cast<size_t>(width) * 4)));
    for (int top = rect.top; top < rect.bottom; top += band) {
        const int rows = std::min(band, rect.bottom - top);
        XImage* image = XGetImage(display, drawable, rect.left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(rows), AllPlanes, ZPixmap);
        // Bands copied before this one stay in the picture; Take paints over them.
        if (!image)
            return false;
        CopyImage(image, visual, x, y + top - rect.top, picture);
        XDestroyImage(image);
    }
    return true;
}

// Clips at the picture's right and bottom edges but not at the left and top, so x and y must not
// be negative. The format is worked out from the visual once per image, not per row.
void X11Snapshot::CopyImage(XImage* image, const Visual* visual, int x, int y, soft::SoftSurface& picture) {
    const X11PixelFormat format(visual);
    const int width = std::min(image->width, picture.Width() - x);
    const int height = std::min(image->height, picture.Height() - y);
    for (int row = 0; row < height; ++row)
        format.ReadRow(image, 0, row, picture.Row(y + row) + x, width);
}

// The helper's messages matter even when it succeeds: FromDaemon searches them for the sign that
// no real desktop was drawn. Both ids are passed as hexadecimal text.
bool X11Snapshot::RunGetImage(const std::string& program, const std::string& displayName, Window target,
                              Pixmap pixmap, std::string& messages) {
    // Only a desktop picture will do: no image files, no video frames.
    const std::vector<std::string> args = {program,      "--display", displayName, "--no-images",
                                           "--no-video", "--verbose", Hex(target), Hex(pixmap)};
    return lnx::LinuxHelper::Run(args, kGetImageSeconds, messages) == lnx::LinuxHelper::Outcome::Succeeded;
}

} // namespace x11
