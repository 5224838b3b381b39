// The tick counter jumps while the saver runs (the machine slept and woke, or the process stalled): the
// next frame comes at once and later frames keep their 50 ms, without a burst of frames to catch up, and
// the timer that starts the events fires once, not once for every period it missed; also across the
// counter's wrap-around after 49.7 days.
#include "HostTestSupport.h"
#include "host/Module1.h"
#include "platform/Drawing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

const DWORD kMinute = 60 * 1000;
const DWORD kHour = 60 * kMinute;

struct Case {
    const char* name;
    DWORD startTick;
    DWORD jump;
};

// clang-format off
const Case kCases[] = {
    {"a minute",                         1000,                kMinute},
    {"an hour",                          1000,                kHour},
    {"an hour across the counter's wrap", 0xFFFFFFFFu - 10000, kHour},
    {"no jump, across the counter's wrap", 0xFFFFFFFFu - 3000, 0},
};
// clang-format on

TEST(ClockJump, FramesAndTheTimerGoOnAtTheirPaceAfterAJump) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Module1::ResetForTests();
        sim::Reset();
        hosttest::SaverFolder folder;
        sim::SetTick(c.startTick);
        const DWORD start = sim::Tick();
        // A frame draws; nothing else between two event pumps does. Each frame is noted at the pump
        // that follows it, at its own tick: the simulated clock moves only while the program waits.
        std::vector<DWORD> frames;
        uint64_t bitBlts = plat::BitBltCount();
        DWORD jumpedTo = 0;
        int timerEventsBeforeJump = 0, timerEventsAfterJump = -1;
        sim::OnDoEvents([&] {
            if (plat::BitBltCount() != bitBlts)
                frames.push_back(sim::Tick());
            bitBlts = plat::BitBltCount();
            if (frames.size() == 140 && jumpedTo == 0) {
                // Past the first timer event (5 s), at the pump that follows a frame.
                timerEventsBeforeJump = sim::TimerEventCount();
                jumpedTo = sim::Tick() + c.jump;
                sim::SetTick(jumpedTo);
            }
            if (jumpedTo != 0 && timerEventsAfterJump < 0 && sim::Tick() - jumpedTo >= 1000)
                timerEventsAfterJump = sim::TimerEventCount();
        });
        sim::ScheduleKeyDown(start + 7000 + c.jump + 2000);

        EXPECT_EQ(hosttest::ExitCodeOf([] { Module1::StartSaver(SaverSettings{}); }), std::optional<UINT>(0));
        sim::OnDoEvents(nullptr);

        ASSERT_NE(jumpedTo, 0u);
        std::vector<int32_t> gaps;
        size_t firstAfter = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            if (firstAfter == 0 && static_cast<int32_t>(frames[i] - jumpedTo) >= 0)
                firstAfter = i;
            gaps.push_back(static_cast<int32_t>(frames[i] - frames[i - 1]));
        }
        ASSERT_NE(firstAfter, 0u);
        EXPECT_EQ(frames[firstAfter], jumpedTo) << "the next frame did not come at once";
        for (size_t i = 1; i < frames.size(); ++i) {
            if (i != firstAfter) {
                EXPECT_EQ(gaps[i - 1], 50) << "frame " << i;
            }
        }
        // One timer event at the jump, when the timer was missed at all, and none of the missed ones.
        EXPECT_EQ(timerEventsAfterJump - timerEventsBeforeJump, c.jump >= 5000 ? 1 : 0);
        Module1::ResetForTests();
    }
}

} // namespace
