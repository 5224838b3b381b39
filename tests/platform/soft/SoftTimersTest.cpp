// The timer list both software sides share, taken as the X11 side takes it: every timer due at once. The
// rules one timer follows (the least interval, catching up, setting again, the counter's wrap) are checked
// through the simulated system in SimEventsTest.
#include "platform/soft/SoftTimers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

HWND Window(intptr_t number) {
    return reinterpret_cast<HWND>(number);
}

std::vector<std::pair<HWND, UINT_PTR>> Taken(soft::SoftTimers& timers, DWORD now) {
    std::vector<std::pair<HWND, UINT_PTR>> taken;
    for (const soft::SoftTimers::Due& due : timers.TakeDue(now))
        taken.emplace_back(due.window, due.id);
    return taken;
}

} // namespace

TEST(SoftTimers, EveryDueTimerComesOnceEarliestFirstAndTiesInTheOrderTheyWereSet) {
    soft::SoftTimers timers;
    timers.Set(Window(1), 1, 30, 0); // due at 30
    timers.Set(Window(2), 1, 20, 0); // due at 20
    timers.Set(Window(1), 2, 20, 0); // due at 20, set after the one before
    timers.Set(Window(2), 2, 50, 0); // not due yet at 35
    EXPECT_EQ(timers.MillisecondsToNext(0), 20);

    using Expected = std::vector<std::pair<HWND, UINT_PTR>>;
    // One that fell behind by more than its interval still comes only once.
    EXPECT_EQ(Taken(timers, 35), (Expected{{Window(2), 1}, {Window(1), 2}, {Window(1), 1}}));
    EXPECT_EQ(Taken(timers, 35), Expected{});
    EXPECT_EQ(timers.MillisecondsToNext(35), 5); // the 20 ms ones keep their rhythm: next at 40

    timers.KillAll(Window(2));
    EXPECT_EQ(Taken(timers, 60), (Expected{{Window(1), 2}, {Window(1), 1}}));
    timers.Kill(Window(1), 2);
    timers.Kill(Window(1), 1);
    EXPECT_EQ(timers.MillisecondsToNext(60), -1);
    EXPECT_FALSE(timers.NextDue(60).has_value());
}

TEST(SoftTimers, ALateTimerIsLateByItsDistanceAndTheNextOneIsNeverReportedAsPast) {
    soft::SoftTimers timers;
    timers.Set(Window(1), 1, 100, 0xFFFFFFF0u); // due at 0x54, after the counter's wrap
    EXPECT_EQ(timers.NextDue(0xFFFFFFF0u), 100);
    EXPECT_EQ(timers.NextDue(0x64), -16);
    EXPECT_EQ(timers.MillisecondsToNext(0x64), 0);
}
