// The settings' options of the Linux program, read as its entry point reads its command line.
#include "host/linux/SettingsOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands argument lists to SettingsOptions::Read and checks the outcome, the index, the settings
// and the error line. Read is called with the index on an option and, when it takes the value,
// leaves the index on that value, so that the caller's own increment moves past it. A wrong value
// changes no setting and fills the error; an argument that is no setting leaves index and settings
// alone, for the caller to deal with. ReadAt gives a case fresh settings, while the last test
// keeps one set through a whole command line.
struct Reading {
    SettingsOptions::Outcome outcome;
    int next; // the index the reader leaves i at
    SaverSettings settings;
    std::string error;
};

// The index i counts within the given arguments. The program's name is put in front, as in a real
// argument list, which is why the reader starts at i + 1. The list is taken by value, so the
// insertion leaves the case's own table unchanged.
Reading ReadAt(std::vector<const char*> args, int i) {
    args.insert(args.begin(), "quillow");
    // The empty braces start the settings at their defaults, which the tests of refused and
    // foreign arguments compare with.
    Reading reading{};
    reading.next = i + 1;
    reading.outcome = SettingsOptions::Read(static_cast<int>(args.size()), args.data(), reading.next,
                                            reading.settings, reading.error);
    return reading;
}

// The member pointer names the one setting that the option has to fill.
struct Accepted {
    std::vector<const char*> args;
    int SaverSettings::*setting;
    int expected;
};

TEST(SettingsOptions, EveryValueInRangeIsTakenWithOneDashOrTwo) {
    // Both ends of each range are accepted, and leading zeros do no harm: "007" is the decimal
    // number 7.
    const Accepted cases[] = {
        {{"-clovers", "0"}, &SaverSettings::Clovers, 0},
        {{"--clovers", "64"}, &SaverSettings::Clovers, 64},
        {{"-clovers", "007"}, &SaverSettings::Clovers, 7},
        {{"-speed", "25"}, &SaverSettings::Speed, 25},
        {{"--speed", "400"}, &SaverSettings::Speed, 400},
        {{"-figure-seconds", "0"}, &SaverSettings::FigureSeconds, 0},
        {{"-figure-seconds", "2"}, &SaverSettings::FigureSeconds, 2},
        {{"--figure-seconds", "120"}, &SaverSettings::FigureSeconds, 120},
        // A slider from "Never" to two minutes passes 1 as well: the shortest period.
        {{"-figure-seconds", "1"}, &SaverSettings::FigureSeconds, 2},
    };
    for (const Accepted& c : cases) {
        const Reading reading = ReadAt(c.args, 0);
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        EXPECT_EQ(reading.outcome, SettingsOptions::Outcome::Taken);
        EXPECT_EQ(reading.next, 2) << "i stays on the value";
        EXPECT_EQ(reading.settings.*c.setting, c.expected);
        EXPECT_EQ(reading.error, "");
    }
}

TEST(SettingsOptions, MonitorsTakesItsThreeWords) {
    const struct {
        const char* option;
        const char* word;
        MonitorChoice expected;
    } cases[] = {
        {"-monitors", "each", MonitorChoice::Each},
        {"--monitors", "main", MonitorChoice::Main},
        {"-monitors", "span", MonitorChoice::Span},
    };
    for (const auto& c : cases) {
        SaverSettings settings;
        // Starts from a choice other than the expected one. With the defaults, the "each" case
        // would pass even if Read changed nothing.
        settings.Monitors = MonitorChoice::Span == c.expected ? MonitorChoice::Each : MonitorChoice::Span;
        const char* args[] = {"quillow", c.option, c.word};
        int i = 1;
        std::string error;
        EXPECT_EQ(SettingsOptions::Read(3, args, i, settings, error), SettingsOptions::Outcome::Taken)
            << c.word;
        EXPECT_EQ(settings.Monitors, c.expected) << c.word;
        EXPECT_EQ(i, 2);
    }
}

// The line is compared in full, so a change to the wording, the range or the unit has to be made
// here as well.
struct Refused {
    std::vector<const char*> args;
    const char* line; // the whole error line
};

// The line repeats the option with as many dashes as were typed, then tells what it takes, then
// quotes the refused text. With no argument after the option the quoted part is left out, whereas
// an empty argument is quoted as "".
TEST(SettingsOptions, AWrongOrMissingValueIsRefusedWithOneLineNamingTheOptionAndItsValues) {
    // Several of these would get past a plain strtol: " 5" and "+5" are valid to it, and "12x"
    // would stop at 12. The value 4294967298 is 2^32 + 2, which cut to 32 bits would become the
    // valid period 2. "-window" is taken as the value of the option before it and not as the next
    // option. The monitors' words must match in case, and their stored number is no substitute.
    const Refused cases[] = {
        {{"-clovers"}, "-clovers takes a whole number from 0 to 64"},
        {{"-clovers", ""}, "-clovers takes a whole number from 0 to 64, not \"\""},
        {{"-clovers", "many"}, "-clovers takes a whole number from 0 to 64, not \"many\""},
        {{"-clovers", "12x"}, "-clovers takes a whole number from 0 to 64, not \"12x\""},
        {{"-clovers", "65"}, "-clovers takes a whole number from 0 to 64, not \"65\""},
        {{"-clovers", "-1"}, "-clovers takes a whole number from 0 to 64, not \"-1\""},
        {{"-clovers", "+5"}, "-clovers takes a whole number from 0 to 64, not \"+5\""},
        {{"-clovers", " 5"}, "-clovers takes a whole number from 0 to 64, not \" 5\""},
        {{"-clovers", "0x10"}, "-clovers takes a whole number from 0 to 64, not \"0x10\""},
        {{"--clovers", "99999999999999999999999999"},
         "--clovers takes a whole number from 0 to 64, not \"99999999999999999999999999\""},
        {{"-speed", "24"}, "-speed takes a whole number from 25 to 400 (percent), not \"24\""},
        {{"-speed", "401"}, "-speed takes a whole number from 25 to 400 (percent), not \"401\""},
        {{"-speed", "100%"}, "-speed takes a whole number from 25 to 400 (percent), not \"100%\""},
        {{"-speed", "1.5"}, "-speed takes a whole number from 25 to 400 (percent), not \"1.5\""},
        {{"--speed"}, "--speed takes a whole number from 25 to 400 (percent)"},
        {{"-figure-seconds", "121"},
         "-figure-seconds takes a whole number from 0 to 120 (seconds; 0: never), not \"121\""},
        {{"-figure-seconds", "4294967298"},
         "-figure-seconds takes a whole number from 0 to 120 (seconds; 0: never), not \"4294967298\""},
        {{"-figure-seconds", "-window"},
         "-figure-seconds takes a whole number from 0 to 120 (seconds; 0: never), not \"-window\""},
        {{"-monitors"}, "-monitors takes each, main or span"},
        {{"-monitors", "all"}, "-monitors takes each, main or span, not \"all\""},
        {{"--monitors", "Main"}, "--monitors takes each, main or span, not \"Main\""},
        {{"-monitors", "2"}, "-monitors takes each, main or span, not \"2\""},
    };
    for (const Refused& c : cases) {
        const Reading reading = ReadAt(c.args, 0);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(reading.outcome, SettingsOptions::Outcome::Wrong);
        EXPECT_EQ(reading.error, c.line);
        EXPECT_EQ(reading.settings, SaverSettings()) << "a refused value changes nothing";
    }
}

TEST(SettingsOptions, OtherArgumentsAreLeftToTheCaller) {
    // A setting is recognised only by its whole name after one or two dashes, so no dash, three
    // dashes or an extra letter make it foreign. A lone "-" or "--" has no name at all.
    const std::vector<const char*> cases[] = {
        {"-window"},
        {"--root"},
        {"-window-id", "12"},
        {"clovers", "5"},
        {"-cloversx", "5"},
        {"---clovers", "5"},
        {"-"},
        {"--"},
    };
    for (const auto& args : cases) {
        const Reading reading = ReadAt(args, 0);
        EXPECT_EQ(reading.outcome, SettingsOptions::Outcome::NotASetting) << args[0];
        // The index stays on the argument itself, so the caller can still read it and the value
        // behind it, such as the 12 after "-window-id".
        EXPECT_EQ(reading.next, 1) << args[0];
        EXPECT_EQ(reading.settings, SaverSettings()) << args[0];
    }
}

// A command line as xscreensaver-settings writes it: the settings between the other options, read in one
// pass; a setting given twice keeps its last value.
TEST(SettingsOptions, ACommandLineIsReadInOnePassAndTheLastValueHolds) {
    // Mixes one dash with two and puts foreign options between the settings; "--clovers" comes
    // twice, with 30 and then 31.
    const char* args[] = {"quillow",    "--root", "--clovers", "30", "-speed",           "50",
                          "--clovers",  "31",     "-display",  ":5", "--figure-seconds", "0",
                          "--monitors", "span"};
    const int argc = static_cast<int>(sizeof(args) / sizeof(args[0]));
    SaverSettings settings;
    std::vector<std::string> others;
    // The index moves in two places: Read steps onto a value it has taken, and the loop then steps
    // past it. That is why 30 is never looked at as an argument of its own.
    for (int i = 1; i < argc; ++i) {
        std::string error;
        const SettingsOptions::Outcome outcome = SettingsOptions::Read(argc, args, i, settings, error);
        ASSERT_NE(outcome, SettingsOptions::Outcome::Wrong) << error;
        // The value of a foreign option comes through here too, as Read does not know that ":5"
        // belongs to "-display".
        if (outcome == SettingsOptions::Outcome::NotASetting)
            others.push_back(args[i]);
    }
    EXPECT_EQ(others, (std::vector<std::string>{"--root", "-display", ":5"}));
    // The second "--clovers" overwrites the 30 of the first, because the same settings are passed
    // to each call.
    EXPECT_EQ(settings.Clovers, 31);
    EXPECT_EQ(settings.Speed, 50);
    EXPECT_EQ(settings.FigureSeconds, 0);
    EXPECT_EQ(settings.Monitors, MonitorChoice::Span);
}

} // namespace
