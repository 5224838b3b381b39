// The set of changed rectangles: which ones it joins, and that whatever it is given stays covered.
#include "engine/RectSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <vector>

namespace {

// Takes the four edges, not a size as PixelRect::At does: R(5, 5, 5, 20) has equal left and right
// edges and so is empty.
PixelRect R(LONG left, LONG top, LONG right, LONG bottom) {
    return PixelRect{left, top, right, bottom};
}

// Puts both sides of a comparison in one order, by left and then top, so a case doesn't depend on
// the order the set keeps. Rectangles sharing both left and top may come out either way round, so
// no expected list should hold two such.
std::vector<PixelRect> Sorted(std::vector<PixelRect> rects) {
    std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return rects;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, which would miss it inside the unnamed
// namespace; failures then print corners instead of raw bytes.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

TEST(RectSet, JoinsWhatOverlapsOrNearlyTouchesAndKeepsTheRestApart) {
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;
    };
    // The gap case gives a 140 x 40 box of 5600 pixels, 2400 of them in neither rectangle, and is
    // joined. At 500 the box has 21600 pixels, 18400 of them in neither, and the two stay apart.
    const std::vector<Case> cases = {
        // clang-format off
        {"a sprite's old and new place", {R(0, 0, 40, 40), R(8, 6, 48, 46)}, {R(0, 0, 48, 46)}},
        {"one inside another", {R(0, 0, 40, 40), R(10, 10, 20, 20)}, {R(0, 0, 40, 40)}},
        {"side by side with a gap", {R(0, 0, 40, 40), R(100, 0, 140, 40)}, {R(0, 0, 140, 40)}},
        {"side by side, too far apart", {R(0, 0, 40, 40), R(500, 0, 540, 40)}, {R(0, 0, 40, 40), R(500, 0, 540, 40)}},
        {"diagonal neighbours", {R(0, 0, 100, 100), R(110, 110, 210, 210)}, {R(0, 0, 100, 100), R(110, 110, 210, 210)}},
        {"a thin cross would make a large box", {R(0, 195, 400, 205), R(195, 0, 205, 400)}, {R(0, 195, 400, 205), R(195, 0, 205, 400)}},
        {"a bridge joins two far ones", {R(0, 0, 40, 40), R(500, 0, 540, 40), R(40, 0, 500, 40)}, {R(0, 0, 540, 40)}},
        {"a joined box takes in one it passed before", {R(0, 0, 200, 200), R(0, 300, 200, 500), R(0, 190, 200, 310)}, {R(0, 0, 200, 500)}},
        // clang-format on
        {"empty rectangles add nothing", {R(5, 5, 5, 20), R(9, 9, 30, 9)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectSet set;
        // The order matters for the last joins: the bridging rectangle must arrive when the far
        // ones are already held separately.
        for (const PixelRect& r : c.added)
            set.Add(r);
        EXPECT_EQ(Sorted(set.Rects()), Sorted(c.expected));
    }
}

// Many rectangles of a frame-like spread: each one ends up inside one of the set's rectangles, and no two
// of those are left that would be worth joining.
TEST(RectSet, CoversEverythingAddedAndLeavesNothingWorthJoining) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    // Spread over 1200 x 800, so that some join and some stay apart.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        RectSet set(round % 2 ? RectSet::kDefaultMaxWastedPixels : 500);
        std::vector<PixelRect> added;
        for (int i = 0; i < 40; ++i) {
            // The cast comes before the subtraction because the generator's values are unsigned; x
            // runs from -40 to 1159.
            const LONG x = static_cast<LONG>(random() % 1200) - 40;
            const LONG y = static_cast<LONG>(random() % 800) - 40;
            added.push_back(PixelRect::At(x, y, 10 + static_cast<LONG>(random() % 90),
                                          10 + static_cast<LONG>(random() % 90)));
            set.Add(added.back());
        }
        for (const PixelRect& r : added)
            EXPECT_TRUE(std::any_of(set.Rects().begin(), set.Rects().end(),
                                    [&](const PixelRect& s) { return s.Intersection(r) == r; }));
        const auto& rects = set.Rects();
        // The set itself is asked, since the limit differs between rounds.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(set.WorthJoining(rects[i], rects[j]));
        set.Clear();
        EXPECT_TRUE(set.Rects().empty());
    }
}
