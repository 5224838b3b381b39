// The settings dialog's logic: what its controls stand for, what its buttons do, where "/C" puts it, and
// how the settings are written on OK.
#include "host/SettingsDialog.h"
#include "host/SettingsStore.h"
#include "platform/Windowing.h"
#include "tests/sim/HostTestSupport.h"

#include <string>
#include <vector>

using hosttest::HostTest;

namespace {

const char kKey[] = "Software\\Zelvo Software\\Quillow Screen Saver";

// The value as a REG_DWORD of four bytes; -1 when it is missing or of another shape.
int64_t StoredDword(const char* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!sim::RegistryValue(HKEY_CURRENT_USER, kKey, name, type, data) || type != REG_DWORD ||
        data.size() != 4)
        return -1;
    // The low byte comes first: 400 is stored as 0x90, 0x01, 0, 0 and read as 144 + 256. Each byte
    // is widened before its shift, so a DWORD with its top bit set stays positive and can't be
    // mistaken for the -1 of a missing value.
    return int64_t{data[0]} | (int64_t{data[1]} << 8) | (int64_t{data[2]} << 16) | (int64_t{data[3]} << 24);
}

// The last three arguments are all plain ints, so a swapped pair compiles; the order is clovers,
// speed, figure seconds.
SaverSettings Make(MonitorChoice monitors, int clovers, int speed, int figureSeconds) {
    SaverSettings settings;
    settings.Monitors = monitors;
    settings.Clovers = clovers;
    settings.Speed = speed;
    settings.FigureSeconds = figureSeconds;
    return settings;
}

} // namespace

TEST_F(HostTest, WriteStoresEverySettingAsADwordAndClosesTheKey) {
    // Besides the defaults and a middle set, the cases take both ends of each numeric range: 0 and
    // 64 clovers, 25 and 400 speed, 0 and 120 seconds.
    const SaverSettings cases[] = {
        SaverSettings{},
        Make(MonitorChoice::Main, 0, 25, 0),
        Make(MonitorChoice::Span, 64, 400, 120),
        Make(MonitorChoice::Each, 7, 250, 2),
    };
    for (const SaverSettings& settings : cases) {
        // A fresh registry for each case, so that a value written by the case before can't satisfy
        // the checks.
        sim::Reset();
        // Values left of another type are replaced, not kept beside.
        sim::SetRegistryValue(HKEY_CURRENT_USER, kKey, "Clovers", REG_SZ, {'9', 0});

        ASSERT_TRUE(SettingsStore::Write(settings));

        EXPECT_EQ(StoredDword("Monitors"), static_cast<int>(settings.Monitors));
        EXPECT_EQ(StoredDword("Clovers"), settings.Clovers);
        EXPECT_EQ(StoredDword("Speed"), settings.Speed);
        EXPECT_EQ(StoredDword("FigureSeconds"), settings.FigureSeconds);
        EXPECT_EQ(sim::OpenRegistryKeys(), 0);
    }
}

TEST_F(HostTest, WriteCreatesTheKeyWhereNothingWasSaved) {
    ASSERT_FALSE(sim::RegistryKeyExists(HKEY_CURRENT_USER, kKey));

    ASSERT_TRUE(SettingsStore::Write(SaverSettings{}));

    EXPECT_TRUE(sim::RegistryKeyExists(HKEY_CURRENT_USER, kKey));
    std::vector<sim::Call> creates = sim::CallsNamed("RegCreateKeyExA");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].texts[0], L"Software\\Zelvo Software\\Quillow Screen Saver");
    // One call for each setting; a setting added to the store changes this count.
    EXPECT_EQ(sim::CallsNamed("RegSetValueExA").size(), 4u);
}

// Each row pairs a chooser with the field it must change, both as member pointers, so one loop
// covers all three controls. Positions outside a range end at its nearest limit: 65 clovers become
// 64, a speed of 24 becomes 25.
TEST(SettingsChoicesTest, ControlPositionsBecomeSettingsWithinTheirRanges) {
    struct Case {
        const char* name;
        bool (SettingsChoices::*choose)(int);
        int position;
        int SaverSettings::*field;
        int expected;
    };
    const Case cases[] = {
        {"clovers low", &SettingsChoices::ChooseClovers, 0, &SaverSettings::Clovers, 0},
        {"clovers high", &SettingsChoices::ChooseClovers, 64, &SaverSettings::Clovers, 64},
        {"clovers beyond", &SettingsChoices::ChooseClovers, 65, &SaverSettings::Clovers, 64},
        {"clovers below", &SettingsChoices::ChooseClovers, -1, &SaverSettings::Clovers, 0},
        {"speed low", &SettingsChoices::ChooseSpeed, 25, &SaverSettings::Speed, 25},
        {"speed below", &SettingsChoices::ChooseSpeed, 24, &SaverSettings::Speed, 25},
        {"speed high", &SettingsChoices::ChooseSpeed, 400, &SaverSettings::Speed, 400},
        {"figure lowest is never", &SettingsChoices::ChooseFigure, 1, &SaverSettings::FigureSeconds, 0},
        {"figure below lowest", &SettingsChoices::ChooseFigure, 0, &SaverSettings::FigureSeconds, 0},
        {"figure 2 s", &SettingsChoices::ChooseFigure, 2, &SaverSettings::FigureSeconds, 2},
        {"figure 2 min", &SettingsChoices::ChooseFigure, 120, &SaverSettings::FigureSeconds, 120},
        {"figure beyond", &SettingsChoices::ChooseFigure, 500, &SaverSettings::FigureSeconds, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values 10, 50 and 30 differ from every expected result, so a chooser that
        // changes nothing fails its case.
        SettingsChoices choices(Make(MonitorChoice::Each, 10, 50, 30));
        (choices.*c.choose)(c.position);
        EXPECT_EQ(choices.Settings().*c.field, c.expected);
    }
}

TEST(SettingsChoicesTest, EveryFigurePeriodHasASliderPositionAndBack) {
    // 1 second is left out because slider position 1 stands for never, which is stored as 0. The
    // values around 60 and 120 cover the turn of the minute and the upper end.
    for (int seconds : {0, 2, 3, 59, 60, 61, 119, 120}) {
        const int position = SettingsChoices::FigurePosition(seconds);
        EXPECT_GE(position, SettingsChoices::kFigurePositionMin);
        EXPECT_LE(position, SettingsChoices::kFigurePositionMax);
        EXPECT_EQ(SettingsChoices::FigureSecondsAt(position), seconds);
    }
}

TEST(SettingsChoicesTest, TextsBesideTheControls) {
    EXPECT_EQ(SettingsChoices::FigureText(0), L"Never");
    EXPECT_EQ(SettingsChoices::FigureText(5), L"Every 5 s");
    EXPECT_EQ(SettingsChoices::FigureText(60), L"Every 1 min");
    // 90 splits into 60 + 30; at 60 and 120 the seconds part is 0 and is left out of the text.
    EXPECT_EQ(SettingsChoices::FigureText(90), L"Every 1 min 30 s");
    EXPECT_EQ(SettingsChoices::FigureText(120), L"Every 2 min");
    EXPECT_EQ(SettingsChoices::SpeedText(25), L"25%");
    EXPECT_EQ(SettingsChoices::CloversText(64), L"64");
    EXPECT_EQ(SettingsChoices::MonitorEntries().size(), 3u);
}

TEST_F(HostTest, ControlsChangeThePreviewAtOnceAndOnlyOkSaves) {
    SettingsDialog dialog(SaverSettings{});
    // The active settings live outside the dialog, so the test puts them at the defaults here and
    // again at its end.
    SetActiveSettings(SaverSettings{});

    EXPECT_TRUE(dialog.Clovers_Change(3));
    EXPECT_TRUE(dialog.Speed_Change(200));
    EXPECT_TRUE(dialog.Monitors_Change(2));
    // Each change handler returns whether the settings became different. Position 1 means never,
    // hence the 0 seconds expected below, and choosing it a second time returns false.
    EXPECT_TRUE(dialog.Figure_Change(1));
    EXPECT_FALSE(dialog.Figure_Change(1)) << "no change, no new preview";
    EXPECT_EQ(ActiveSettings(), Make(MonitorChoice::Span, 3, 200, 0));
    EXPECT_TRUE(sim::CallsNamed("RegSetValueExA").empty());

    EXPECT_TRUE(dialog.CmdDefaults_Click());
    EXPECT_EQ(ActiveSettings(), SaverSettings{});
    EXPECT_TRUE(sim::CallsNamed("RegSetValueExA").empty()) << "Defaults saves nothing";

    dialog.Clovers_Change(40);
    ASSERT_TRUE(dialog.CmdOK_Click());
    EXPECT_EQ(StoredDword("Clovers"), 40);
    // The speed was 200 before Defaults was clicked. Finding 100 in the registry shows that
    // Defaults also reset the dialog's own choices, which OK saves, and not just the preview.
    EXPECT_EQ(StoredDword("Speed"), 100);
    SetActiveSettings(SaverSettings{});
}

TEST_F(HostTest, TheSettingsRequestOwnsTheDialogToTheWindowItNames) {
    // The window needs an event receiver, but this test handles no events, so the inherited
    // handlers are enough.
    struct NoEvents final : plat::WindowEvents {
    } events;
    HWND owner = plat::CreateSaverWindow(&events, L"display settings");
    // The command line carries the window handle as a decimal number.
    const std::wstring number = std::to_wstring(reinterpret_cast<intptr_t>(owner));
    struct Case {
        std::wstring commandLine;
        HWND owner;
    };
    // The number may follow a colon or a space, and the switch may be in either case. With no
    // number, with 0, or with a number that names no window, the dialog is still shown, but
    // without an owner.
    const Case cases[] = {
        {L"/c:" + number, owner}, {L"/C " + number, owner}, {L"/c", nullptr},
        {L"/c:0", nullptr},       {L"/c 99999", nullptr},
    };
    for (const Case& c : cases) {
        // Narrowing character by character is enough here, as these command lines hold only ASCII.
        SCOPED_TRACE(std::string(c.commandLine.begin(), c.commandLine.end()));
        // Drops the host state of the previous case, so that the form checked below comes from
        // this command line.
        Module1::ResetForTests();
        sim::SetCommandLine(c.commandLine);
        Module1::Main();
        // An ASSERT, because the checks after it dereference the form.
        ASSERT_NE(Module1::SettingsForm(), nullptr);
        EXPECT_TRUE(Module1::SettingsForm()->WasShown());
        EXPECT_EQ(Module1::SettingsForm()->Owner(), c.owner);
        EXPECT_EQ(Module1::SettingsForm()->Choices().Settings(), SettingsStore::Read());
    }
}
