// A screencopy frame made into the output's picture on the desktop: every transform undone (the desktop
// pixel found where the compositor's turn put it), rows bottom first where the frame says so, both channel
// orders; and a picture fitted to another size by the mean of the pixels each one covers.
#include "platform/wayland/OutputPicture.h"

#include <wayland-client.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using wayland::OutputPicture;

// A desktop of 3 x 2 pixels, each its own colour: 0x000010 * (1 + x + 3y).
COLORREF DesktopPixel(int x, int y) {
    return COLORREF(0x10 * (1 + x + 3 * y));
}

// The frame the compositor makes of the desktop: turned counter-clockwise in quarter steps (after a mirror
// left to right for the flipped transforms), as XRGB8888.
std::vector<uint32_t> FrameOf(int transform, int& width, int& height) {
    const bool turned = transform % 2 == 1;
    width = turned ? 2 : 3;
    height = turned ? 3 : 2;
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            int mx = transform >= 4 ? 2 - x : x;
            int fx = mx, fy = y;
            switch (transform % 4) {
            case 1:
                fx = y;
                fy = 2 - mx;
                break;
            case 2:
                fx = 2 - mx;
                fy = 1 - y;
                break;
            case 3:
                fx = 1 - y;
                fy = mx;
                break;
            default:
                break;
            }
            const COLORREF c = DesktopPixel(x, y);
            // XRGB: red high.
            frame[size_t(fy) * size_t(width) + size_t(fx)] =
                ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    return frame;
}

TEST(OutputPicture, EveryTransformIsUndone) {
    for (int transform = 0; transform < 8; ++transform) {
        SCOPED_TRACE(transform);
        int width = 0, height = 0;
        const std::vector<uint32_t> frame = FrameOf(transform, width, height);
        const auto picture =
            OutputPicture::FromFrame(reinterpret_cast<const uint8_t*>(frame.data()), width, height, width * 4,
                                     WL_SHM_FORMAT_XRGB8888, false, transform);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), 3);
        ASSERT_EQ(picture->Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture->At(x, y), DesktopPixel(x, y)) << x << "," << y;
    }
}

TEST(OutputPicture, RowsBottomFirstAndBothChannelOrdersAndPaddedRows) {
    // Two rows of one pixel each, padded to 8 bytes a row; bottom row first.
    const uint32_t frame[] = {0x00112233, 0, 0x00445566, 0};
    const auto argb = OutputPicture::FromFrame(reinterpret_cast<const uint8_t*>(frame), 1, 2, 8,
                                               WL_SHM_FORMAT_ARGB8888, true, WL_OUTPUT_TRANSFORM_NORMAL);
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->At(0, 0), COLORREF(0x665544));
    EXPECT_EQ(argb->At(0, 1), COLORREF(0x332211));
    const auto abgr = OutputPicture::FromFrame(reinterpret_cast<const uint8_t*>(frame), 1, 2, 8,
                                               WL_SHM_FORMAT_XBGR8888, false, WL_OUTPUT_TRANSFORM_NORMAL);
    ASSERT_TRUE(abgr);
    EXPECT_EQ(abgr->At(0, 0), COLORREF(0x112233));
    EXPECT_FALSE(OutputPicture::FromFrame(reinterpret_cast<const uint8_t*>(frame), 1, 2, 8,
                                          WL_SHM_FORMAT_RGB565, false, WL_OUTPUT_TRANSFORM_NORMAL));
}

TEST(OutputPicture, FittingAveragesThePixelsEachOneCovers) {
    soft::SoftSurface picture(4, 2, false);
    const COLORREF row0[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FF00};
    const COLORREF row1[] = {0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000};
    for (int x = 0; x < 4; ++x) {
        picture.Set(x, 0, row0[x]);
        picture.Set(x, 1, row1[x]);
    }
    const soft::SoftSurface half = OutputPicture::Fit(picture, 2, 1);
    EXPECT_EQ(half.At(0, 0), COLORREF(0x0000BF)); // three of four red: 191
    EXPECT_EQ(half.At(1, 0), COLORREF(0x40BF00));
    const soft::SoftSurface twice = OutputPicture::Fit(picture, 8, 4);
    EXPECT_EQ(twice.At(7, 3), COLORREF(0xFF0000)); // enlarged: the nearest pixel
    EXPECT_EQ(twice.At(2, 0), COLORREF(0x0000FF));
}

} // namespace
