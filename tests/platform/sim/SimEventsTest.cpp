// Simulated time and events: the clock moves only when the program waits, events come out of DoEvents in
// the order of their ticks, and input reaches only the window created last while it is shown.
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down every event with the tick it arrived at.
class EventLog : public plat::WindowEvents {
public:
    // Entries stand in the order of delivery, so comparing the whole vector checks order, number
    // and ticks at once.
    std::vector<std::string> entries;

    void OnMouseDown() override { Add("down"); }
    void OnKeyDown() override { Add("key"); }
    void OnMouseMove(int x, int y) override { Add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnTimer(UINT_PTR id) override { Add("timer " + std::to_string(id)); }

private:
    // The tick is read at delivery and not when the event was due: a timer due at 6000 but pumped
    // at 17500 is noted as @17500.
    void Add(const std::string& what) { entries.push_back(what + " @" + std::to_string(sim::Tick())); }
};

class SimEvents : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }

    // The window calls back into the log, so the log must outlive every pump that can still reach
    // the window. Showing it matters, since a hidden window gets no input.
    HWND ShownWindow(EventLog& log) {
        const HWND window = plat::CreateSaverWindow(&log, L"Saver");
        plat::ShowWindow(window);
        return window;
    }

    // Waits and pumps until the given tick, as a frame loop does.
    static void RunUntil(DWORD tick) {
        // The signed difference keeps the comparison right across the wrap of the counter: at
        // 0xFFFFFFF0 with a target of 0x100 it is negative and the loop goes on, where a plain
        // comparison would end it at once.
        while (static_cast<int32_t>(plat::GetTickCount() - tick) < 0) {
            // The wait may stop early at an event, so the time left is worked out anew in each
            // round.
            plat::WaitForEvents(tick - plat::GetTickCount());
            plat::DoEvents();
        }
    }
};

using Entries = std::vector<std::string>;

} // namespace

TEST_F(SimEvents, EventsArriveInTheOrderOfTheirTicksAndInputBeforeATimerOfTheSameTick) {
    EventLog log;
    const HWND window = ShownWindow(log);
    plat::SetTimer(window, 7, 500); // due at 1500, 2000, 2500
    // Scheduled out of order on purpose: the key press of 2000 comes first here but fourth in the
    // log. The two inputs at 1200 share a tick and arrive in the order they were scheduled.
    sim::ScheduleKeyDown(2000);
    sim::ScheduleMouseMove(1200, 3, 4);
    sim::ScheduleMouseDown(1200);
    RunUntil(2600);
    EXPECT_EQ(log.entries, (Entries{"move 3,4 @1200", "down @1200", "timer 7 @1500", "key @2000",
                                    "timer 7 @2000", "timer 7 @2500"}));
    // The clock starts at 1000 after a reset, and 2600 - 1000 = 1600, all of it spent waiting.
    EXPECT_EQ(sim::TotalWaitedMilliseconds(), 1600u);
}

TEST_F(SimEvents, WaitingStopsAtTheNextEventAndNotBeforeTheTimeIfThereIsNone) {
    EventLog log;
    const HWND window = ShownWindow(log);
    plat::WaitForEvents(300);
    EXPECT_EQ(sim::Tick(), 1300u) << "nothing to wait for";
    plat::SetTimer(window, 1, 100);
    plat::WaitForEvents(5000);
    // The timer set at 1300 is due at 1400, so only 100 of the 5000 milliseconds pass.
    EXPECT_EQ(sim::Tick(), 1400u);
    plat::WaitForEvents(5000);
    EXPECT_EQ(sim::Tick(), 1400u) << "an event is waiting: no time passes";
    EXPECT_TRUE(log.entries.empty()) << "waiting hands nothing out";
    plat::DoEvents();
    EXPECT_EQ(log.entries, (Entries{"timer 1 @1400"}));
    // The three waits took 300, 100 and 0 milliseconds.
    EXPECT_EQ(sim::TotalWaitedMilliseconds(), 400u);
}

TEST_F(SimEvents, ATimerThatFellBehindFiresOnceAndKeepsItsRhythm) {
    EventLog log;
    const HWND window = ShownWindow(log);
    plat::SetTimer(window, 2, 5000); // due at 6000
    // Jumps past the due ticks 6000, 11000 and 16000 without pumping.
    sim::SetTick(17500);
    plat::DoEvents();
    // The second pump finds nothing: the three missed ticks count as one event, not as a queue of
    // them.
    plat::DoEvents();
    RunUntil(21000);
    // The next tick is 6000 + 3 * 5000 = 21000, counted from the first due tick; counting from the
    // late delivery would give 22500.
    EXPECT_EQ(log.entries, (Entries{"timer 2 @17500", "timer 2 @21000"}));

    plat::SetTimer(window, 2, 5000); // set again: the interval starts anew
    plat::KillTimer(window, 3);      // another id: no effect
    RunUntil(26000);
    EXPECT_EQ(log.entries.back(), "timer 2 @26000");
    plat::KillTimer(window, 2);
    RunUntil(40000);
    // The count stays at the three entries logged before KillTimer, although the clock runs on to
    // 40000.
    EXPECT_EQ(log.entries.size(), 3u);
}

TEST_F(SimEvents, TimersAndDueTicksWorkAcrossTheWrapOfTheTickCounter) {
    EventLog log;
    sim::SetTick(0xFFFFFF00u);
    const HWND window = ShownWindow(log);
    plat::SetTimer(window, 1, 0x200); // due at 0x100, after the wrap
    // As a number this is far above the timer's 0x100, yet it comes first in time, so due ticks
    // must be compared by their distance from now.
    sim::ScheduleMouseDown(0xFFFFFFF0u);
    plat::WaitForEvents(0x1000);
    EXPECT_EQ(sim::Tick(), 0xFFFFFFF0u);
    plat::DoEvents();
    plat::WaitForEvents(0x1000);
    EXPECT_EQ(sim::Tick(), 0x100u);
    plat::DoEvents();
    // The log writes ticks in decimal: 0xFFFFFFF0 is 4294967280 and 0x100 is 256.
    EXPECT_EQ(log.entries, (Entries{"down @4294967280", "timer 1 @256"}));
}

TEST_F(SimEvents, InputGoesOnlyToTheWindowCreatedLastWhileItIsShown) {
    EventLog first, second;
    ShownWindow(first);
    const HWND last = plat::CreateSaverWindow(&second, L"Second");
    // Due at the current tick, so DoEvents handles it without a wait. The window created last is
    // still hidden, and the press is dropped, not passed on to the first window, which is shown.
    sim::ScheduleKeyDown(1000);
    plat::DoEvents();
    EXPECT_TRUE(second.entries.empty()) << "not shown yet: the key press is lost";
    plat::ShowWindow(last);
    sim::ScheduleKeyDown(1000);
    plat::DoEvents();
    EXPECT_EQ(second.entries, (Entries{"key @1000"}));
    EXPECT_TRUE(first.entries.empty());

    plat::SetTimer(last, 5, 100);
    // The timer would be due at 1100, well before RunUntil stops at 1500. The first window does
    // not take over the input either, though it is shown.
    plat::DestroyWindow(last);
    sim::ScheduleMouseDown(1000);
    RunUntil(1500);
    EXPECT_EQ(second.entries.size(), 1u) << "a destroyed window gets neither input nor timers";
    EXPECT_TRUE(first.entries.empty());
}

TEST_F(SimEvents, DoEventsRunsItsHookFirstAndSurvivesHandlersThatPumpOrEndTheProcess) {
    EventLog log;
    const HWND window = ShownWindow(log);
    std::vector<int> seenAtHook;
    sim::OnDoEvents([&] { seenAtHook.push_back(static_cast<int>(log.entries.size())); });
    sim::ScheduleMouseDown(1000);
    plat::DoEvents();
    // A press was already due when DoEvents was called, yet the hook saw an empty log, so it ran
    // before anything was handed out.
    EXPECT_EQ(seenAtHook, (std::vector<int>{0}));

    // A handler that pumps again (a message box would) does not see its own event twice.
    class Pumping : public plat::WindowEvents {
    public:
        int keys = 0;
        void OnKeyDown() override {
            ++keys;
            // An event has to leave the queue before its handler runs, or this nested call would
            // deliver the same press again without end.
            plat::DoEvents();
        }
    } pumping;
    plat::DestroyWindow(window);
    sim::OnDoEvents(nullptr);
    plat::ShowWindow(plat::CreateSaverWindow(&pumping, L"Pumping"));
    sim::ScheduleKeyDown(1000);
    sim::ScheduleKeyDown(1000);
    plat::DoEvents();
    EXPECT_EQ(pumping.keys, 2);

    // A handler that ends the process leaves the events after it waiting.
    class Ending : public plat::WindowEvents {
    public:
        // In the simulation this throws sim::ProcessExit, which leaves DoEvents in the middle of
        // its work.
        void OnMouseDown() override { plat::ExitProcess(0); }
    } ending;
    plat::ShowWindow(plat::CreateSaverWindow(&ending, L"Ending"));
    sim::ScheduleMouseDown(1000);
    sim::ScheduleMouseDown(1000);
    EXPECT_THROW(plat::DoEvents(), sim::ProcessExit);
    EXPECT_THROW(plat::DoEvents(), sim::ProcessExit);
    // Each press ended one pump, so two calls throw and the third finds the queue empty.
    EXPECT_NO_THROW(plat::DoEvents());
    // One call with the hook, then the outer call and one nested call for each of two key presses,
    // then three for the ending window. Nested calls and calls that throw count too.
    EXPECT_EQ(sim::DoEventsCount(), 1 + 3 + 3);
}

TEST_F(SimEvents, AProgramThatPollsTheClockInsteadOfWaitingStillGetsThere) {
    const DWORD target = plat::GetTickCount() + 5;
    // Nothing in this loop waits, so the clock has to creep forward under polling, or the loop
    // would never end. That time is not counted as waited.
    while (static_cast<int32_t>(plat::GetTickCount() - target) < 0) {
        plat::DoEvents();
    }
    EXPECT_EQ(sim::Tick(), target);
    EXPECT_EQ(sim::TotalWaitedMilliseconds(), 0u);
}

TEST_F(SimEvents, TheTimeOfDayMovesWithTheTicksAndWrapsAtMidnight) {
    EXPECT_DOUBLE_EQ(plat::TimeOfDaySeconds(), 43200.0);
    plat::WaitForEvents(1500);
    EXPECT_DOUBLE_EQ(plat::TimeOfDaySeconds(), 43201.5);
    sim::SetTimeOfDay(86399.0);
    plat::WaitForEvents(2250);
    // 86399 + 2.25 is 86401.25, and a day has 86400 seconds, which leaves 1.25.
    EXPECT_DOUBLE_EQ(plat::TimeOfDaySeconds(), 1.25);
    // Setting the tick directly moves the time of day as well, not only waiting.
    sim::SetTick(sim::Tick() + 1000);
    EXPECT_DOUBLE_EQ(plat::TimeOfDaySeconds(), 2.25);
}

TEST_F(SimEvents, RandomNumbersAreRepeatableFromASeedAndReseedingNeverRestartsASequence) {
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 100; ++i) {
            values.push_back(plat::Rnd());
        }
        return values;
    };
    const std::vector<double> first = draw();
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    sim::SeedRandom(1);
    // The sequence after a reset is the one that seed 1 gives.
    EXPECT_EQ(draw(), first);

    // Reseeding twice at the same tick, as the scene does for clover after clover, gives new numbers.
    plat::Randomize();
    const double afterFirstReseed = plat::Rnd();
    plat::Randomize();
    // The tick has not moved between the two calls, so a seed taken from the clock alone would
    // give the same number again.
    EXPECT_NE(plat::Rnd(), afterFirstReseed);
}
