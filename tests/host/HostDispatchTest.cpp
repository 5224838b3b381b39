// Start-up: what Main reads before the dispatch, which mode each command line selects, and the
// previous-instance rule of the saver start.
#include "HostTestSupport.h"
#include "TestSupport.h"
#include "host/SettingsDialog.h"

#include <optional>
#include <string>

using hosttest::ExitCodeOf;
using hosttest::HostTest;

namespace {

enum class Mode { None, Settings, PasswordChange, Saver, Preview };

// Names instead of numbers, so that a failed comparison of two modes prints readable words.
const char* ModeName(Mode mode) {
    switch (mode) {
    case Mode::Settings:
        return "settings dialog";
    case Mode::PasswordChange:
        return "password change";
    case Mode::Saver:
        return "saver";
    case Mode::Preview:
        return "preview";
    default:
        return "none";
    }
}

// Narrows character by character for the trace messages; enough for the ASCII command lines used
// here.
std::string Narrow(const std::wstring& ascii) {
    return std::string(ascii.begin(), ascii.end());
}

// Which mode the last Main ran, told by what it left behind.
Mode ModeThatRan() {
    // The first sign found wins, so the order matters: handled events count as a preview only if
    // there is no shown settings form, no password call and no saver form. The signs outlast a
    // run, so a caller that runs Main repeatedly must reset in between.
    if (Module1::SettingsForm() && Module1::SettingsForm()->WasShown()) {
        return Mode::Settings;
    }
    if (!sim::CallsNamed("PwdChangePasswordA").empty()) {
        return Mode::PasswordChange;
    }
    if (Module1::SaverForm()) {
        return Mode::Saver;
    }
    if (sim::DoEventsCount() > 0) {
        return Mode::Preview;
    }
    return Mode::None;
}

struct DispatchCase {
    const wchar_t* commandLine;
    Mode mode;
    // Whether Main ends the process, seen as an exit code from ExitCodeOf, or simply returns.
    bool processEnds;
};

// Only the first two characters after trimming count, in either case: "/C 1234" and "/c:1234" are
// both settings, "/Sfoo" is the saver. Everything unknown falls to the saver too, including the
// empty line, a lone "/" and "c" without its slash.
const DispatchCase kDispatchCases[] = {
    {L"/c", Mode::Settings, false},
    {L"/c:1234", Mode::Settings, false},
    {L"/C 1234", Mode::Settings, false},
    {L"  /c  ", Mode::Settings, false},
    {L"/a 5678", Mode::PasswordChange, false},
    {L"/A", Mode::PasswordChange, false},
    {L"", Mode::Saver, true},
    {L"/S", Mode::Saver, true},
    {L"  /s  ", Mode::Saver, true},
    {L"/S 99", Mode::Saver, true},
    {L"/Sfoo", Mode::Saver, true},
    {L"/X", Mode::Saver, true},
    {L"/", Mode::Saver, true},
    {L"c", Mode::Saver, true},
    {L"/p", Mode::Preview, true},
    {L"/P:1234", Mode::Preview, true},
    {L" /p 4711", Mode::Preview, true},
};

} // namespace

TEST_F(HostTest, TheFirstTwoCharactersOfTheTrimmedCommandLineSelectTheMode) {
    for (const DispatchCase& c : kDispatchCases) {
        SCOPED_TRACE(testing::Message() << "command line \"" << Narrow(c.commandLine) << "\"");
        // Both resets are needed: a settings form left from an earlier case would make ModeThatRan
        // answer "settings dialog" for all later ones.
        Module1::ResetForTests();
        sim::Reset();
        // An empty folder: the saver finds no assets there, reports it and ends.
        testsupport::TempFolder folder;
        sim::SetExecutableFolder(folder.Path());
        sim::SetCommandLine(c.commandLine);
        // Has to be scheduled beforehand, because the test gets control back only when Main is
        // over.
        sim::ScheduleKeyDown(sim::Tick() + 1000);

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::Main(); });

        EXPECT_STREQ(ModeName(ModeThatRan()), ModeName(c.mode));
        EXPECT_EQ(exitCode.has_value(), c.processEnds);
        // The settings and password cases return without an exit code, so there is nothing to read
        // for them.
        if (exitCode) {
            EXPECT_EQ(*exitCode, 0u);
        }
    }
}

TEST_F(HostTest, ThePasswordChangeTakesItsParentFromTheUntrimmedCommandLine) {
    struct ParentCase {
        const wchar_t* commandLine;
        intptr_t parent;
    };
    // The number is read from the raw text after two characters: "/a 5678" leaves " 5678" and
    // gives 5678, while " /a 5678" leaves "a 5678" and gives 0. The mode is still found, since
    // that choice uses the trimmed line.
    const ParentCase cases[] = {
        {L"/a 5678", 5678},
        {L" /a 5678", 0}, // the text after two characters starts with the letter a
        {L"/A 42", 42},
        {L"/A:42", 0}, // unlike the preview, the text read starts right after the two letters
        {L"/a", 0},
        {L"/a x", 0},
    };
    for (const ParentCase& c : cases) {
        // Clears the call log, so that exactly one password call is expected in every round.
        sim::Reset();
        sim::SetCommandLine(c.commandLine);
        Module1::Main();
        std::vector<sim::Call> calls = sim::CallsNamed("PwdChangePasswordA");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, (std::vector<intptr_t>{c.parent, 0, 0})) << "parent " << c.parent;
        EXPECT_EQ(calls[0].texts, std::vector<std::wstring>{L"SCRSAVE"});
    }
}

TEST_F(HostTest, ASaverStartEndsAtOnceWhileAnotherInstanceRuns) {
    const wchar_t* const saverStarts[] = {L"", L"/s", L"/S 99", L"/X"};
    for (const wchar_t* commandLine : saverStarts) {
        Module1::ResetForTests();
        sim::Reset();
        // Must come after the reset and before Main, which checks for the other instance during
        // start-up.
        sim::SetAnotherInstanceRunning(true);
        sim::SetCommandLine(commandLine);

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::Main(); });

        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0u);
        // The start must stop before it has any effect: neither a cursor call nor a counter
        // change, and no form or window.
        EXPECT_TRUE(sim::CallsNamed("ShowCursor").empty());
        EXPECT_EQ(sim::CursorCounter(), 0);
        EXPECT_EQ(Module1::SaverForm(), nullptr);
        EXPECT_EQ(sim::LastCreatedWindow(), nullptr);
    }
}

// The rule for a second instance holds only for the saver start; the settings dialog still opens.
TEST_F(HostTest, OtherModesRunWhileAnotherInstanceRuns) {
    sim::SetAnotherInstanceRunning(true);
    sim::SetCommandLine(L"/c");
    Module1::Main();
    EXPECT_STREQ(ModeName(ModeThatRan()), ModeName(Mode::Settings));
}

TEST_F(HostTest, TheSaverStartHidesTheCursorBeforeItsWindowComes) {
    testsupport::TempFolder folder;
    sim::SetExecutableFolder(folder.Path());
    sim::SetCommandLine(L"/s");
    // The exit code does not matter here. The folder is empty, so the saver ends by itself.
    ExitCodeOf([] { Module1::Main(); });

    std::vector<sim::Call> cursorCalls = sim::CallsNamed("ShowCursor");
    size_t hides = 0;
    // Counts only the unbroken run of hiding calls at the start, so calls that show the cursor
    // again at the end are left out. The counter goes from 0 to -1 and on to -6, the first value
    // below -5.
    while (hides < cursorCalls.size() && cursorCalls[hides].args[0] == FALSE) {
        ++hides;
    }
    EXPECT_EQ(hides, 6u) << "from the counter 0 it takes six calls to get below -5";
    ASSERT_NE(Module1::SaverForm(), nullptr);
}

TEST_F(HostTest, StartUpReadsThePlatformBeforeTheDispatch) {
    struct PlatformCase {
        DWORD platformId;
        bool callFails;
        DWORD expected;
    };
    // The expected numbers are the values of the Windows constants: 2 for NT, 1 for the Windows 9x
    // line.
    const PlatformCase cases[] = {
        {VER_PLATFORM_WIN32_NT, false, 2},
        {VER_PLATFORM_WIN32_WINDOWS, false, 1},
        {VER_PLATFORM_WIN32_WINDOWS, true, 0}, // a failed query leaves the field 0: not NT
    };
    for (const PlatformCase& c : cases) {
        Module1::ResetForTests();
        sim::Reset();
        sim::SetPlatformId(c.platformId, c.callFails);
        sim::SetCommandLine(L"/c");
        Module1::Main();
        // The failing query comes right after a case that left 1, so a value kept from the earlier
        // run would show up here.
        EXPECT_EQ(Module1::State.PlatformId, c.expected);
        std::vector<sim::Call> queries = sim::CallsNamed("GetVersionExA");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].args[0], 148);
    }
}
