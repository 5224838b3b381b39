// Frame pacing: WaitUntilTick returns exactly when the tick counter reaches its target, also where the
// counter wraps from 0xFFFFFFFF to 0 or passes 0x7FFFFFFF (where the target turns negative as a signed
// number), and keeps handling window events while it waits.
#include "scene/WaitUntilTick.h"

#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

class KeyLog : public plat::WindowEvents {
public:
    std::vector<DWORD> keyTicks;
    void OnKeyDown() override { keyTicks.push_back(sim::Tick()); }
};

struct WaitCase {
    const char* name;
    DWORD start;
    int32_t ms; // negative: the target has passed already
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const WaitCase kCases[] = {
    {"Plain",                1000,        50},
    {"PastTheWrap",          0xFFFFFFF0u, 50},
    {"OnTheWrap",            0xFFFFFFFFu, 1},   // the counter wraps on the very tick that reaches the target
    {"PastTheSignChange",    0x7FFFFFF0u, 50},  // the target is negative as a signed number, the start not
    {"PassedAcrossTheWrap",  0x00000005u, -10},
    {"PassedAcrossTheSign",  0x80000005u, -10},
};
// clang-format on

class WaitUntilTickTest : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override { sim::Reset(); }
};

} // namespace

TEST_P(WaitUntilTickTest, ReturnsWhenTheTickReachesTheTargetAndNotBefore) {
    const WaitCase c = GetParam();
    sim::SetTick(c.start);
    WaitUntilTick(TickAfter(static_cast<int32_t>(c.start), c.ms));
    if (c.ms > 0) {
        EXPECT_EQ(sim::Tick(), static_cast<DWORD>(c.start + static_cast<DWORD>(c.ms)));
        EXPECT_EQ(sim::TotalWaitedMilliseconds(), static_cast<DWORD>(c.ms));
        EXPECT_EQ(sim::DoEventsCount(), 0); // the wait watched the queue, and nothing came
    } else {
        EXPECT_EQ(sim::Tick(), c.start);
        EXPECT_EQ(sim::TotalWaitedMilliseconds(), 0u);
        EXPECT_EQ(sim::DoEventsCount(), 1); // a late frame still gets one event pump
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, WaitUntilTickTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(WaitUntilTickEvents, EventsDuringTheWaitAreHandledAtTheirTickAndTheWaitGoesOnAfterThem) {
    sim::Reset();
    KeyLog log;
    plat::ShowWindow(plat::CreateSaverWindow(&log, L"Saver"));
    sim::SetTick(0xFFFFFFE0u);
    sim::ScheduleKeyDown(0xFFFFFFF0u);
    sim::ScheduleKeyDown(0x00000010u);
    WaitUntilTick(TickAfter(static_cast<int32_t>(0xFFFFFFE0u), 0x40)); // until 0x20
    EXPECT_EQ(log.keyTicks, (std::vector<DWORD>{0xFFFFFFF0u, 0x00000010u}));
    EXPECT_EQ(sim::Tick(), 0x20u);
}

// What is already waiting when the wait begins is handled before any time passes, and so is a change of the
// displays, which is no input.
TEST(WaitUntilTickEvents, WhatWaitsAtTheStartIsHandledAtOnce) {
    sim::Reset();
    KeyLog log;
    plat::ShowWindow(plat::CreateSaverWindow(&log, L"Saver"));
    sim::SetTick(1000);
    sim::ScheduleKeyDown(1000);
    WaitUntilTick(1050);
    EXPECT_EQ(log.keyTicks, (std::vector<DWORD>{1000u}));
    EXPECT_EQ(sim::Tick(), 1050u);

    int pumpTick = -1;
    sim::OnDoEvents([&pumpTick] {
        if (pumpTick < 0)
            pumpTick = static_cast<int>(sim::Tick());
    });
    sim::SetMonitors(plat::Monitors());
    WaitUntilTick(1100);
    EXPECT_EQ(pumpTick, 1050);
    EXPECT_EQ(sim::Tick(), 1100u);
}
