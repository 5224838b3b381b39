// The seed of a repeatable run: the text QUILLOW_SEED may hold, and the platform's random sequence once it
// is fixed (on every side: the simulated system and the real one).
#include "host/RandomSeed.h"
#include "platform/ProcessFilesTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<double> Draw(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(plat::Rnd());
    return values;
}

// A run of the scene as it draws: the clock's reseeds between the numbers it takes.
std::vector<double> DrawWithReseeds() {
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
        plat::Randomize();
        values.push_back(plat::Rnd());
        values.push_back(plat::Rnd());
    }
    return values;
}

} // namespace

TEST(RandomSeed, ReadTakesWholeNumbersOfThirtyTwoBitsOnly) {
    struct Case {
        const char* text;
        bool read;
        uint32_t seed;
    };
    const Case cases[] = {
        {"0", true, 0},           {"7", true, 7},
        {"0042", true, 42},       {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"99999999999999999999999", false, 0},
        {"", false, 0},           {"-1", false, 0},
        {"+1", false, 0},         {" 1", false, 0},
        {"1 ", false, 0},         {"1.5", false, 0},
        {"12a", false, 0},        {"0x10", false, 0},
        {"seed", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t seed = 12345;
        EXPECT_EQ(RandomSeed::Read(c.text, seed), c.read) << '"' << c.text << '"';
        EXPECT_EQ(seed, c.read ? c.seed : 12345u) << '"' << c.text << '"';
    }
    uint32_t seed = 12345;
    EXPECT_FALSE(RandomSeed::Read(nullptr, seed));
    EXPECT_EQ(seed, 12345u);
}

TEST(RandomSeed, AFixedSequenceRepeatsWithItsSeedAndTheClockNeverReseedsIt) {
    plat::FixRandomSequence(7);
    const std::vector<double> first = DrawWithReseeds();
    plat::FixRandomSequence(7);
    EXPECT_EQ(DrawWithReseeds(), first);
    // The clock's reseeds left it alone: the same numbers as with none.
    plat::FixRandomSequence(7);
    std::vector<double> plain = Draw(static_cast<int>(first.size()));
    EXPECT_EQ(plain, first);
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    plat::FixRandomSequence(8);
    EXPECT_NE(DrawWithReseeds(), first);
}
