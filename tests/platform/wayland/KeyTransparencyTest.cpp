// Where the live desktop shows through: the desktop's green becomes transparent, everything else opaque,
// each pixel drawn turned exactly once however the rectangles overlap (a pixel turned twice would make a
// transparent pixel opaque black).
#include "platform/wayland/KeyTransparency.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wayland::KeyTransparency;

TEST(KeyTransparency, TurnsEveryPixelDrawnOnceWhateverTheOverlaps) {
    const int width = 8;
    const int height = 6;
    const uint32_t black = 0x000000;
    const uint32_t red = 0xFF0000;
    std::vector<uint32_t> pixels(width * height, KeyTransparency::kKey);
    pixels[2 * width + 2] = black; // a sprite's black outline
    pixels[2 * width + 3] = red;
    pixels[5 * width + 7] = red; // outside every rectangle: left as it is
    // Overlapping rectangles, one inside another, and one twice.
    const std::vector<PixelRect> rects = {PixelRect{0, 0, 4, 4}, PixelRect{2, 1, 6, 3}, PixelRect{3, 2, 4, 3},
                                          PixelRect{0, 0, 4, 4}};
    KeyTransparency::Apply(pixels.data(), width, rects);
    EXPECT_EQ(pixels[2 * width + 2], 0xFF000000u);
    EXPECT_EQ(pixels[2 * width + 3], 0xFFFF0000u);
    EXPECT_EQ(pixels[0], 0u);             // green: transparent
    EXPECT_EQ(pixels[1 * width + 5], 0u); // in the second rectangle only
    EXPECT_EQ(pixels[4 * width + 4], KeyTransparency::kKey);
    EXPECT_EQ(pixels[5 * width + 7], red);
}

} // namespace
