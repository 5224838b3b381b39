// Leaving the saver: the movement counter, the exit routine with and without the password check, and the
// fatal-error message that precedes it. No saver window is loaded here: the host runs with handle 0.
#include "HostTestSupport.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using hosttest::CallOrder;
using hosttest::EnterRunningSaverState;
using hosttest::ExitCodeOf;
using hosttest::HostTest;
using hosttest::Number;

namespace {

// Recorded call arguments are integers, so window handles are compared here as numbers.
const intptr_t kNoWindow = 0;
// The numeric value of HWND_NOTOPMOST: passed to SetWindowPos, it takes a window out of the
// topmost group.
const intptr_t kNotTopmost = -2;
// With both flags set, SetWindowPos ignores its four zero coordinates and changes the window order
// alone.
const intptr_t kNoMoveNoSize = SWP_NOMOVE | SWP_NOSIZE;

// One row of movements fed to CountMouseMove in turn. A row that ends the saver holds 0 in
// countAfter, because the test reads that field just when endsAt is 0.
struct MoveRunCase {
    const char* name;
    std::vector<double> times; // the time of day of each counted movement
    int endsAt;                // which movement (from 1) ends the saver; 0: none does
    int32_t countAfter;        // MoveCount after the last movement, when none ended the saver
};

const std::vector<MoveRunCase>& MoveRunCases() {
    // A run expires once more than 2 seconds have passed since its rounded start, and the late
    // movement is not the first of a new run: with 1000 and 1003 the count returns to 0, so 1003.1
    // counts as one and 1003.5, the seventh time, as five. In the last row the start rounds to
    // 86400, just after the next time of 86399.9; adding a day whenever the time lies below the
    // start would wrongly expire that run.
    static const std::vector<MoveRunCase> cases = {
        {"five within two seconds", {1000, 1000.5, 1001, 1001.5, 1001.9}, 5, 0},
        {"the fifth ends however late it comes", {1000, 1001, 1001.5, 1002, 5000}, 5, 0},
        {"four do not end", {1000, 1000.1, 1000.2, 1000.3}, 0, 4},
        {"exactly two seconds later still counts", {1000, 1002}, 0, 2},
        {"a late second movement expires the run and is dropped", {1000, 1002.1}, 0, 0},
        {"a late fourth movement expires the run", {1000, 1000.5, 1001, 1002.01}, 0, 0},
        {"after expiry five new movements are needed",
         {1000, 1003, 1003.1, 1003.2, 1003.3, 1003.4, 1003.5},
         7,
         0},
        // The start time is rounded to whole seconds, halves to even, so the window closes between 1.5 and
        // 2.5 seconds after the first movement.
        {"start 1000.5 rounds down: still open 1.5 s later", {1000.5, 1002.0}, 0, 2},
        {"start 1000.5 rounds down: closed 1.51 s later", {1000.5, 1002.01}, 0, 0},
        {"start 1001.5 rounds up: still open 2.49 s later", {1001.5, 1003.99}, 0, 2},
        {"start 1001.5 rounds up: closed 2.51 s later", {1001.5, 1004.01}, 0, 0},
        // Across midnight the time of day starts again at 0; the run is measured across it.
        {"a run across midnight goes on", {86399.8, 0.5}, 0, 2},
        {"a run across midnight expires", {86399, 1.5}, 0, 0},
        {"a start rounded up to midnight", {86399.6, 86399.9}, 0, 2},
    };
    return cases;
}

// The exit routine runs on a 9x-family system with the password option on.
void UsePasswordCheck(BOOL verifyResult) {
    // Written straight into the state, with no version query. In a test that resets between cases
    // this has to follow the resets.
    Module1::State.PlatformId = VER_PLATFORM_WIN32_WINDOWS;
    Module1::State.PasswordEnabled = 1;
    sim::SetVerifyPasswordResult(verifyResult);
}

// Looks for one call with exactly these arguments, their number included, at any place in the log.
// Order is checked elsewhere through CallOrder.
bool Has(const std::vector<sim::Call>& calls, const std::vector<intptr_t>& args) {
    for (const sim::Call& call : calls) {
        if (call.args == args) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(HostTest, MovementRunsEndTheSaverOrExpire) {
    for (const MoveRunCase& c : MoveRunCases()) {
        SCOPED_TRACE(c.name);
        // The count and start time live in Module1::State, so a row would otherwise carry on the
        // run of the row before.
        Module1::ResetForTests();
        sim::Reset();
        int endedAt = 0;
        // Stops at the movement that ends the saver, so an end that comes too early shows up as a
        // wrong endedAt and later times are not fed.
        for (size_t i = 0; i < c.times.size() && endedAt == 0; ++i) {
            sim::SetTimeOfDay(c.times[i]);
            // The result holds a value when the call ended the simulated process, and is empty
            // when the call simply returned.
            std::optional<UINT> exitCode = ExitCodeOf([] { Module1::CountMouseMove(); });
            if (exitCode) {
                EXPECT_EQ(*exitCode, 0u);
                endedAt = static_cast<int>(i) + 1;
            }
        }
        EXPECT_EQ(endedAt, c.endsAt);
        if (c.endsAt == 0) {
            EXPECT_EQ(Module1::State.MoveCount, c.countAfter);
        }
    }
}

TEST_F(HostTest, TheFirstCountedMovementTakesTheRoundedTimeOfDay) {
    sim::SetTimeOfDay(1000.5);
    Module1::CountMouseMove();
    EXPECT_EQ(Module1::State.MoveCount, 1);
    // 1000.5 tells the rounding rules apart: halves to even give 1000, while halves upwards would
    // give 1001.
    EXPECT_EQ(Module1::State.MoveStartTime, 1000);
}

TEST_F(HostTest, AfterARefusedPasswordTheRunGoesOnFromFive) {
    UsePasswordCheck(FALSE);
    EnterRunningSaverState();
    // All five lie within 0.8 seconds, so the last one reaches the exit routine. The check is
    // refused, so CountMouseMove returns here and needs no ExitCodeOf around it.
    for (double time : {1000.0, 1000.2, 1000.4, 1000.6, 1000.8}) {
        sim::SetTimeOfDay(time);
        Module1::CountMouseMove();
    }
    ASSERT_EQ(sim::CallsNamed("VerifyScreenSavePwd").size(), 1u);
    EXPECT_EQ(Module1::State.MoveCount, 5);

    // The sixth movement is no fifth: it only counts, until the old run expires.
    sim::SetTimeOfDay(1001.0);
    // One second after the start of 1000 the run is still open. The password is asked for when the
    // count becomes exactly 5, not at 5 or more; otherwise each further movement would open the
    // dialog again.
    Module1::CountMouseMove();
    EXPECT_EQ(Module1::State.MoveCount, 6);
    sim::SetTimeOfDay(1002.5);
    // 2.5 seconds after the start the run expires, which clears both the count and the start time,
    // so that five new movements are needed before the next check.
    Module1::CountMouseMove();
    EXPECT_EQ(Module1::State.MoveCount, 0);
    EXPECT_EQ(Module1::State.MoveStartTime, 0);
    EXPECT_EQ(sim::CallsNamed("VerifyScreenSavePwd").size(), 1u);
}

TEST_F(HostTest, ExitRoutineRunsThePasswordCheckOnlyWhereTheSaverMust) {
    struct EndCase {
        const char* name;
        DWORD platformId;
        int16_t passwordEnabled;
        BOOL verifyResult;
        // Also stands for whether the password option applies at all, which decides below if the
        // saver state and the topmost state have to be undone.
        bool asksForPassword;
        bool ends;
    };
    // The verify result is cut to 16 bits before it is tested: 0x10000 leaves 0 and is a refusal,
    // 0x10001 leaves 1 and passes. The option counts as on for -1 as well as for 1.
    const EndCase cases[] = {
        {"NT, option on", VER_PLATFORM_WIN32_NT, 1, FALSE, false, true},
        {"NT, option off", VER_PLATFORM_WIN32_NT, 0, FALSE, false, true},
        {"9x, option off", VER_PLATFORM_WIN32_WINDOWS, 0, FALSE, false, true},
        {"9x, option on, passed", VER_PLATFORM_WIN32_WINDOWS, 1, TRUE, true, true},
        {"9x, option on, not passed", VER_PLATFORM_WIN32_WINDOWS, 1, FALSE, true, false},
        {"9x, option -1, not passed", VER_PLATFORM_WIN32_WINDOWS, -1, FALSE, true, false},
        {"only the low 16 bits of the result count", VER_PLATFORM_WIN32_WINDOWS, 1, 0x10000, true, false},
        {"low 16 bits not zero", VER_PLATFORM_WIN32_WINDOWS, 1, 0x10001, true, true},
        {"failed version query counts as not NT", 0, 1, FALSE, true, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Module1::ResetForTests();
        sim::Reset();
        Module1::State.PlatformId = c.platformId;
        Module1::State.PasswordEnabled = c.passwordEnabled;
        // Marker values: a refused exit must leave both untouched, which the last two checks of
        // the loop confirm.
        Module1::State.MoveCount = 5;
        Module1::State.MoveStartTime = 1234;
        sim::SetVerifyPasswordResult(c.verifyResult);
        EnterRunningSaverState();
        // Read before the exit routine runs, so that after a refusal the state can be compared
        // with what it was.
        const bool saverStateWasSet = sim::ScreenSaverRunning();

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::EndSaver(); });

        std::vector<sim::Call> checks = sim::CallsNamed("VerifyScreenSavePwd");
        EXPECT_EQ(checks.size(), c.asksForPassword ? 1u : 0u);
        if (!checks.empty()) {
            EXPECT_EQ(checks[0].args, std::vector<intptr_t>{kNoWindow});
        }
        EXPECT_EQ(exitCode.has_value(), c.ends);
        std::vector<sim::Call> spi = sim::CallsNamed("SystemParametersInfoA");
        std::vector<sim::Call> positions = sim::CallsNamed("SetWindowPos");
        if (c.ends) {
            EXPECT_EQ(*exitCode, 0u);
            EXPECT_GT(sim::CursorCounter(), 5);
            EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
            EXPECT_EQ(Module1::State.TaskbarHandle, sim::TaskbarWindow());
            EXPECT_FALSE(sim::ScreenSaverRunning());
            // Neither undoing call is made where the password option does not apply, so both must
            // be missing from the log there, not merely harmless.
            const bool cleared = Has(spi, {SPI_SCREENSAVERRUNNING, 0, 0, 0});
            const bool untopped = Has(positions, {kNoWindow, kNotTopmost, 0, 0, 0, 0, kNoMoveNoSize});
            EXPECT_EQ(cleared, c.asksForPassword);
            EXPECT_EQ(untopped, c.asksForPassword);
        } else {
            // The saver goes on exactly as before.
            EXPECT_LT(sim::CursorCounter(), -5);
            EXPECT_FALSE(sim::IsVisible(sim::TaskbarWindow()));
            EXPECT_EQ(sim::ScreenSaverRunning(), saverStateWasSet);
            // Empty logs show that a refusal returns before any undoing begins. They also rely on
            // EnterRunningSaverState leaving none of its own calls in the log.
            EXPECT_TRUE(spi.empty());
            EXPECT_TRUE(positions.empty());
            EXPECT_TRUE(sim::CallsNamed("FindWindowA").empty());
            EXPECT_EQ(Module1::State.MoveCount, 5);
            EXPECT_EQ(Module1::State.MoveStartTime, 1234);
        }
    }
}

TEST_F(HostTest, ExitRoutineUndoesTheSaverInOrder) {
    UsePasswordCheck(TRUE);
    EnterRunningSaverState();
    // The exit routine raises the cursor before it asks for the password, so the dialog can be
    // used with the mouse. CallOrder names a run of equal calls once: the many ShowCursor calls
    // appear as a single entry.
    ExitCodeOf([] { Module1::EndSaver(); });

    // The calls of the exit routine; then one look for the taskbars of further displays, of which there
    // are none.
    EXPECT_EQ(CallOrder(),
              (std::vector<std::string>{"ShowCursor", "VerifyScreenSavePwd", "SystemParametersInfoA",
                                        "SetWindowPos", "FindWindowA", "SetWindowPos", "FindWindowExA"}));
    std::vector<sim::Call> find = sim::CallsNamed("FindWindowA");
    ASSERT_EQ(find.size(), 1u);
    EXPECT_EQ(find[0].texts, (std::vector<std::wstring>{L"Shell_traywnd", L""}));
    std::vector<sim::Call> positions = sim::CallsNamed("SetWindowPos");
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1].args,
              (std::vector<intptr_t>{Number(sim::TaskbarWindow()), 0, 0, 0, 0, 0, SWP_SHOWWINDOW}));
}

TEST_F(HostTest, ExitRoutineShowsTheCursorUntilItsCounterIsAboveFive) {
    struct CursorCase {
        int startCounter;
        size_t calls;
    };
    // Each call raises the counter by one and the loop stops at 6 or higher: from -6 that takes 12
    // calls, from 0 it takes 6, and from 10 the single call gives 11.
    const CursorCase cases[] = {{-6, 12}, {0, 6}, {10, 1}}; // the loop runs at least once
    for (const CursorCase& c : cases) {
        sim::Reset();
        // ShowCursor moves the counter one step at a time, up for TRUE and down for FALSE, so this
        // walks it to the wanted start from either side.
        while (sim::CursorCounter() != c.startCounter) {
            plat::ShowCursor(sim::CursorCounter() < c.startCounter);
        }
        // Drops the calls made by the walk above, which would otherwise be counted with those of
        // the exit routine.
        sim::ClearCalls();
        ExitCodeOf([] { Module1::EndSaver(); });
        EXPECT_EQ(sim::CallsNamed("ShowCursor").size(), c.calls) << "from " << c.startCounter;
    }
}

TEST_F(HostTest, FatalErrorShowsTheMessageAboveTheSaverThenEnds) {
    const std::wstring message = L"One or more files are missing.";
    int cursorWhileShown = 0;
    // The counter has to be sampled while the box is open. Afterwards the exit routine raises it
    // anyway, so a later reading could not show that the cursor was visible with the message.
    sim::OnMessageBox([&](const std::wstring&) { cursorWhileShown = sim::CursorCounter(); });
    EnterRunningSaverState();

    // The window loses its topmost state before the box opens, so the message is not covered. The
    // exit routine then follows, and its cursor loop adds one more ShowCursor although the counter
    // is already above 5.
    std::optional<UINT> exitCode = ExitCodeOf([&] { Module1::ShowFatalError(message); });

    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_EQ(CallOrder(),
              (std::vector<std::string>{"SetWindowPos", "ShowCursor", "MessageBoxW", "ShowCursor",
                                        "FindWindowA", "SetWindowPos", "FindWindowExA"}));
    std::vector<sim::Call> positions = sim::CallsNamed("SetWindowPos");
    EXPECT_EQ(positions[0].args, (std::vector<intptr_t>{kNoWindow, kNotTopmost, 0, 0, 0, 0, kNoMoveNoSize}));
    std::vector<sim::Call> boxes = sim::CallsNamed("MessageBoxW");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args, (std::vector<intptr_t>{kNoWindow, MB_OK | MB_ICONEXCLAMATION}));
    // MB_OK is 0 and MB_ICONEXCLAMATION is 0x30, which makes 48.
    EXPECT_EQ(boxes[0].args[1], 48);
    EXPECT_EQ(boxes[0].texts, (std::vector<std::wstring>{message, L"Quillow Screen Saver"}));
    EXPECT_GT(cursorWhileShown, 5);
}

TEST_F(HostTest, FatalErrorAsksForThePasswordAfterTheMessage) {
    struct FatalCase {
        BOOL verifyResult;
        bool ends;
    };
    const FatalCase cases[] = {{TRUE, true}, {FALSE, false}};
    for (const FatalCase& c : cases) {
        Module1::ResetForTests();
        sim::Reset();
        UsePasswordCheck(c.verifyResult);
        EnterRunningSaverState();

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::ShowFatalError(L"failure"); });

        EXPECT_EQ(exitCode.has_value(), c.ends);
        std::vector<std::string> order = CallOrder();
        // Guards the fixed positions read next: 0 is SetWindowPos, 1 ShowCursor, 2 the message
        // box, 3 ShowCursor from the exit routine and 4 the password check.
        ASSERT_GE(order.size(), 5u);
        EXPECT_EQ(order[2], "MessageBoxW");
        EXPECT_EQ(order[4], "VerifyScreenSavePwd");
        if (!c.ends) {
            EXPECT_LT(sim::CursorCounter(), -5) << "the saver goes on with the cursor hidden";
        }
    }
}

// Every taskbar goes: the primary one exactly as on a single display (looked up by the class name
// "Shell_traywnd" and an empty title, its handle kept), then each further display's own.
TEST_F(HostTest, TheSessionHidesEveryTaskbarAndLeavingItShowsThemAgain) {
    // No further display, one and several: the search must stop at once, after one find, and after
    // a longer chain.
    for (int further : {0, 1, 3}) {
        SCOPED_TRACE(further);
        Module1::ResetForTests();
        sim::Reset();
        for (int i = 0; i < further; ++i) {
            sim::AddSecondaryTaskbar();
        }
        const std::vector<HWND> taskbars = sim::Taskbars();
        // Hiding comes first and showing second in the same simulated world, so the second pass
        // starts from hidden taskbars. The flag selects the call to make and is also the flag
        // expected in its arguments.
        for (UINT flag : {SWP_HIDEWINDOW, SWP_SHOWWINDOW}) {
            sim::ClearCalls();
            if (flag == SWP_HIDEWINDOW) {
                Module1::EnterSaverSession(nullptr);
            } else {
                Module1::LeaveSaverSession(nullptr);
            }
            for (HWND taskbar : taskbars) {
                EXPECT_EQ(sim::IsVisible(taskbar), flag == SWP_SHOWWINDOW);
            }
            EXPECT_EQ(Module1::State.TaskbarHandle, sim::TaskbarWindow());
            const std::vector<sim::Call>& calls = sim::Calls();
            // Two calls for the primary taskbar, one search per further taskbar plus a last one
            // that finds nothing, then one SetWindowPos per further taskbar. With three further
            // displays that is 2 + 4 + 3 = 9.
            ASSERT_EQ(calls.size(), 2u + (further + 1) + further);
            EXPECT_EQ(calls[0].name, "FindWindowA");
            EXPECT_EQ(calls[0].texts, (std::vector<std::wstring>{L"Shell_traywnd", L""}));
            EXPECT_EQ(calls[1].name, "SetWindowPos");
            EXPECT_EQ(calls[1].args, (std::vector<intptr_t>{Number(taskbars[0]), 0, 0, 0, 0, 0, flag}));
            // Runs up to and including further, to cover the search that comes back empty.
            for (int i = 0; i <= further; ++i) {
                EXPECT_EQ(calls[2 + i].name, "FindWindowExA");
                EXPECT_EQ(calls[2 + i].texts[0], L"Shell_SecondaryTrayWnd");
            }
            for (int i = 0; i < further; ++i) {
                // All searches are finished before the first further taskbar is changed, so these
                // calls start at index 3 + further: with three displays the searches fill 2 to 5
                // and the changes 6 to 8.
                EXPECT_EQ(calls[3 + further + i].args,
                          (std::vector<intptr_t>{Number(taskbars[1 + i]), 0, 0, 0, 0, 0, flag}));
            }
        }
    }
}

// The last resort after an unexpected end gives back what the saver took: the cursor, the system's saver
// state, the topmost state and every taskbar; and it deletes the desktop snapshot.
TEST_F(HostTest, RestoringTheDesktopUndoesTheWholeSession) {
    testsupport::TempFolder folder;
    const std::wstring snapshot = folder.File(L"background.bmp");
    testsupport::WriteBytes(snapshot, {'B', 'M'});
    // Must precede EnterRunningSaverState: the system's saver state is set where the password
    // option applies, and the test needs it set to see it cleared.
    UsePasswordCheck(TRUE);
    sim::AddSecondaryTaskbar();
    EnterRunningSaverState();
    // Gives the module the path that RestoreDesktop deletes; the file was written by the test
    // itself, not by a saver run.
    Module1::RememberSnapshotFile(snapshot);
    // Without this precondition the later check for a cleared state could pass although nothing
    // had been undone.
    ASSERT_TRUE(sim::ScreenSaverRunning());

    // Called without ExitCodeOf, since it restores the desktop and returns; ending the process is
    // left to its caller.
    Module1::RestoreDesktop();

    EXPECT_GT(sim::CursorCounter(), 5);
    EXPECT_FALSE(sim::ScreenSaverRunning());
    for (HWND taskbar : sim::Taskbars()) {
        EXPECT_TRUE(sim::IsVisible(taskbar));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(snapshot)));
}

// The simulated process ends as a real one does: what it leaves behind is recorded when it ends, before
// anything unwinds, so that clean-up done only in a destructor does not count.
TEST_F(HostTest, TheEndOfTheProcessRecordsWhatItLeavesBehind) {
    testsupport::TempFolder folder;
    const std::wstring file = folder.File(L"picture.bmp");
    // Deletes the file while the stack unwinds out of ExitProcess, which is after the record has
    // been taken.
    struct DeletesInItsDestructor {
        std::wstring path;
        ~DeletesInItsDestructor() { plat::DeleteFileW(path); }
    };
    // Declared outside the lambda so that the DC can still be given back once the simulated
    // process has ended.
    HDC screen = nullptr;
    std::optional<UINT> exitCode = ExitCodeOf([&] {
        // This DC is not deleted before the exit, so it is the one live GDI object expected in the
        // record.
        HDC memory = plat::CreateCompatibleDC(nullptr);
        ASSERT_TRUE(plat::SaveBitmapFile(memory, 2, 2, file));
        DeletesInItsDestructor cleanUp{file};
        screen = plat::GetDC(nullptr);
        plat::ShowCursor(FALSE);
        plat::ExitProcess(3);
    });

    EXPECT_EQ(exitCode, std::optional<UINT>(3));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file))) << "the destructor ran all the same";
    // The file is already gone from the disk here, yet the record must still list it, because it
    // describes the moment of the exit.
    const std::optional<sim::ProcessEnd>& end = sim::StateAtExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 3u);
    EXPECT_EQ(end->cursorCounter, -1);
    ASSERT_EQ(end->filesLeft.size(), 1u);
    EXPECT_EQ(std::filesystem::path(end->filesLeft[0]).filename(), "picture.bmp");
    EXPECT_EQ(end->liveGdiObjects, 1);
    EXPECT_EQ(end->borrowedDCs, 1);
    EXPECT_TRUE(end->hiddenTaskbars.empty());

    // Ending again changes nothing of the record; a new world has none.
    ExitCodeOf([] { plat::ExitProcess(0); });
    // The second exit used code 0, so a code of 3 shows that the first record was kept.
    EXPECT_EQ(sim::StateAtExit()->code, 3u);
    plat::ReleaseDC(nullptr, screen);
    sim::Reset();
    EXPECT_FALSE(sim::StateAtExit().has_value());
}
