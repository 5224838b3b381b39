/*
 * Makes an upright picture in colour references from a captured frame, and resamples such a
 * picture to a wanted size. FromFrame walks the desktop's pixels and looks each one up in the
 * frame, so every pixel is filled exactly once whatever the transform. Fit averages blocks of
 * source pixels. Neither keeps state, and the surfaces they return own their pixels.
 */
#include "OutputPicture.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace wayland {

namespace {

// A frame pixel as a colour reference (0x00BBGGRR).
COLORREF FromArgb(uint32_t pixel) {
    // Swaps red and blue and drops the top byte: 0xFF112233 becomes 0x00332211.
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}
COLORREF FromAbgr(uint32_t pixel) {
    return pixel & 0xFFFFFF;
}

} // namespace

std::optional<soft::SoftSurface> OutputPicture::FromFrame(const uint8_t* data, int width, int height,
                                                          int stride, uint32_t format, bool yInverted,
                                                          int32_t transform) {
    // Stays null for a format not handled below, which the check after it turns into an empty
    // result.
    COLORREF (*convert)(uint32_t) = nullptr;
    if (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888)
        convert = FromArgb;
    else if (format == WL_SHM_FORMAT_ABGR8888 || format == WL_SHM_FORMAT_XBGR8888)
        convert = FromAbgr;
    if (!convert || width <= 0 || height <= 0 || stride < width * 4)
        return std::nullopt;
    // The compositor turned the desktop by the transform to make the frame: 90 degrees counter-clockwise a
    // step, the flipped ones mirrored left to right first. Each desktop pixel is looked up where that put it.
    const bool turned = transform % 2 == 1;
    // Transforms 0 to 3 are plain turns and 4 to 7 the same turns mirrored, so the remainders work
    // for both: 5 is mirrored, turned, and a single quarter.
    const bool flipped = transform >= WL_OUTPUT_TRANSFORM_FLIPPED;
    const int quarter = transform % 4;
    const int w = turned ? height : width; // the desktop's size
    const int h = turned ? width : height;
    soft::SoftSurface picture(w, h, false);
    for (int y = 0; y < h; ++y) {
        COLORREF* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            const int mx = flipped ? w - 1 - x : x;
            int fx = mx;
            int fy = y;
            switch (quarter) {
            case 1: // a quarter turn counter-clockwise
                // With a frame 2 wide and 3 high, w is 3 and h is 2: the desktop's top right pixel
                // (2, 0) is read from frame (0, 0), and its top left from (0, 2).
                fx = y;
                fy = w - 1 - mx;
                break;
            case 2:
                fx = w - 1 - mx;
                fy = h - 1 - y;
                break;
            case 3:
                fx = h - 1 - y;
                fy = mx;
                break;
            default:
                break;
            }
            // Row order belongs to the frame, so this comes after the turn and uses the frame's
            // height, not h.
            if (yInverted)
                fy = height - 1 - fy;
            uint32_t pixel;
            std::memcpy(&pixel, data + size_t(fy) * size_t(stride) + size_t(fx) * 4, 4);
            row[x] = convert(pixel);
        }
    }
    return picture;
}

soft::SoftSurface OutputPicture::Fit(const soft::SoftSurface& picture, int width, int height) {
    if (width == picture.Width() && height == picture.Height())
        return picture;
    soft::SoftSurface fitted(width, height, false);
    const int sw = picture.Width();
    const int sh = picture.Height();
    // An empty picture has no pixel to read, so the result stays black.
    if (sw <= 0 || sh <= 0)
        return fitted;
    for (int y = 0; y < height; ++y) {
        const int top = int(int64_t{y} * sh / height);
        const int bottom = std::max(top + 1, int(int64_t{y + 1} * sh / height));
        COLORREF* row = fitted.Row(y);
        for (int x = 0; x < width; ++x) {
            // Shrinking 3 columns to 2 gives the ranges [0,1) and [1,3); stretching 2 to 4 reads
            // columns 0, 0, 1, 1. The 64-bit product cannot overflow, and the minimum of one
            // column keeps n below from being 0.
            const int left = int(int64_t{x} * sw / width);
            const int right = std::max(left + 1, int(int64_t{x + 1} * sw / width));
            uint64_t r = 0, g = 0, b = 0;
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx) {
                    const COLORREF c = picture.At(sx, sy);
                    r += c & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += (c >> 16) & 0xFF;
                }
            const uint64_t n = uint64_t(bottom - top) * uint64_t(right - left);
            // Adding half of n rounds to nearest: a sum of 255 over 2 pixels gives 128, not 127.
            row[x] =
                COLORREF((r + n / 2) / n) | COLORREF((g + n / 2) / n) << 8 | COLORREF((b + n / 2) / n) << 16;
        }
    }
    return fitted;
}

} // namespace wayland
