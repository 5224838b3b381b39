// A surface that keeps red in the high byte (the order of the usual X images, which the window's surface
// lies over) takes every raster operation exactly as a surface of colour references does, from a source
// of either order or a monochrome mask; and a copy of a surface over someone else's pixels owns its own.
#include "platform/soft/SoftRaster.h"
#include "platform/soft/SoftSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using soft::DcColors;
using soft::SoftRaster;
using soft::SoftSurface;
using Order = SoftSurface::ChannelOrder;

const int kWidth = 5;
const int kHeight = 3;

COLORREF DestColor(int x, int y) {
    return RGB(10 + 40 * x, 200 - 50 * y, 7 * x + 3 * y);
}

COLORREF SourceColor(int x, int y, bool mono) {
    if (mono)
        return (x + y) % 2 ? SoftSurface::kWhite : SoftSurface::kBlack;
    return RGB(255 - 30 * x, 17 * y, 90 + 20 * x);
}

// A surface of the given kind holding a pattern; pixels over storage when the order is not the default.
SoftSurface Make(std::vector<uint32_t>& storage, Order order, bool mono, bool source) {
    SoftSurface surface = order == Order::ColorRef || mono
                              ? SoftSurface(kWidth, kHeight, mono)
                              : SoftSurface(kWidth, kHeight, storage.data(), order);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            surface.Set(x, y, source ? SourceColor(x, y, mono) : DestColor(x, y));
    return surface;
}

struct OrderCase {
    const char* what;
    Order source;
    Order dest;
    bool monoSource;
};

TEST(SoftChannelOrder, EveryOperationGivesTheSameColoursInEitherOrder) {
    // clang-format off
    const OrderCase cases[] = {
        {"colour references into red high",  Order::ColorRef, Order::RedHigh,  false},
        {"red high into colour references",  Order::RedHigh,  Order::ColorRef, false},
        {"red high into red high",           Order::RedHigh,  Order::RedHigh,  false},
        {"a mask into red high",             Order::ColorRef, Order::RedHigh,  true},
    };
    const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, WHITENESS};
    // clang-format on
    DcColors colors;
    colors.background = RGB(0x12, 0x34, 0x56);
    colors.text = RGB(0xAB, 0xCD, 0xEF);
    for (const OrderCase& c : cases) {
        for (const DWORD rop : rops) {
            std::vector<uint32_t> sourcePixels(kWidth * kHeight), destPixels(kWidth * kHeight), unused;
            SoftSurface expectedDest = Make(unused, Order::ColorRef, false, false);
            const SoftSurface plainSource = Make(unused, Order::ColorRef, c.monoSource, true);
            SoftSurface dest = Make(destPixels, c.dest, false, false);
            const SoftSurface source = Make(sourcePixels, c.source, c.monoSource, true);
            // A part off the corner, so that clipping takes part too.
            SoftRaster::Blit(expectedDest, colors, 1, 1, 5, 5, &plainSource, colors, 0, 0, rop);
            SoftRaster::Blit(dest, colors, 1, 1, 5, 5, &source, colors, 0, 0, rop);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(dest.At(x, y), expectedDest.At(x, y))
                        << c.what << ", rop " << std::hex << rop << std::dec << ", pixel " << x << "," << y;
        }
    }
}

TEST(SoftChannelOrder, RedHighKeepsRedInTheHighByteAndACopyOwnsItsPixels) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    SoftSurface surface(kWidth, kHeight, pixels.data(), Order::RedHigh);
    surface.Set(2, 1, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(pixels[kWidth + 2], 0x112233u);
    surface.Fill(RGB(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(pixels[0], 0xAABBCCu);

    const SoftSurface copy = surface;
    pixels[0] = 0;
    EXPECT_EQ(copy.At(0, 0), RGB(0xAA, 0xBB, 0xCC)) << "the copy still shared the pixels";
    EXPECT_EQ(surface.At(0, 0), RGB(0, 0, 0));
}

} // namespace
