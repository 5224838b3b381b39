// The settings dialog's logic: what its controls stand for, what its buttons do, where "/C" puts it, and
// how the settings are written on OK.
#include "host/SettingsDialog.h"
#include "HostTestSupport.h"
#include "host/SettingsStore.h"
#include "platform/Windowing.h"
#include "scene/MonitorScene.h"
#include "scene/PreviewScene.h"

#include <functional>
#include <string>
#include <vector>

using hosttest::HostTest;

namespace {

// Checks how positions of the dialog's controls become settings within their ranges, and how those
// settings reach the registry. The tests built on HostTest run against a simulated system:
// StoredDword reads back what SettingsStore::Write or the OK button left under the key below, and
// the recorded calls show what was or was not done. For the preview, one control at a time is
// changed and the running scene is compared through ExpectShows, which reads it with Shown. The
// last test goes in from the outside, through a command line and Module1::Main, and looks at the
// form that leaves behind.
const char kKey[] = "Software\\Zelvo Software\\Quillow Screen Saver";

// The value as a REG_DWORD of four bytes; -1 when it is missing or of another shape.
int64_t StoredDword(const char* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    // The size has to be checked before the return below, which reads data[3] and would run past
    // the end of a shorter value.
    if (!sim::RegistryValue(HKEY_CURRENT_USER, kKey, name, type, data) || type != REG_DWORD ||
        data.size() != 4)
        return -1;
    // Lowest byte first, with each byte widened to 64 bits before its shift: 0x90, 0x01, 0, 0
    // gives 144 + 256 = 400. A stored 0xFFFFFFFF comes out as 4294967295 and so stays apart from
    // the -1 that means no value.
    return int64_t{data[0]} | (int64_t{data[1]} << 8) | (int64_t{data[2]} << 16) | (int64_t{data[3]} << 24);
}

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
    // The defaults, the low ends, the high ends and a set from within the ranges. The speed of 400
    // is the one number here that needs a second byte.
    const SaverSettings cases[] = {
        SaverSettings{},
        Make(MonitorChoice::Main, 0, 25, 0),
        Make(MonitorChoice::Span, 64, 400, 120),
        Make(MonitorChoice::Each, 7, 250, 2),
    };
    for (const SaverSettings& settings : cases) {
        // Without the reset, a value written by the case before could stand in for one that this
        // write left out.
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
    // If the key were already there, the check after the write would prove nothing.
    ASSERT_FALSE(sim::RegistryKeyExists(HKEY_CURRENT_USER, kKey));

    ASSERT_TRUE(SettingsStore::Write(SaverSettings{}));

    EXPECT_TRUE(sim::RegistryKeyExists(HKEY_CURRENT_USER, kKey));
    std::vector<sim::Call> creates = sim::CallsNamed("RegCreateKeyExA");
    // One call is enough for the nested path, since RegCreateKeyExA also creates the missing
    // parent keys. The assertion stops the test before creates[0] is read from an empty list.
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].texts[0], L"Software\\Zelvo Software\\Quillow Screen Saver");
    // Four values are written even though the settings are the defaults: none is skipped for being
    // equal to its default.
    EXPECT_EQ(sim::CallsNamed("RegSetValueExA").size(), 4u);
}

TEST(SettingsChoicesTest, ControlPositionsBecomeSettingsWithinTheirRanges) {
    // The member pointers let one table drive three setters: choose is the setter to call, field
    // the setting it has to change.
    struct Case {
        const char* name;
        bool (SettingsChoices::*choose)(int);
        int position;
        int SaverSettings::*field;
        int expected;
    };
    // Positions outside a range are pulled to its nearer end: 65 clovers become 64, a speed of 24
    // becomes 25. The figure slider's lowest position is 1 and stands for 0 seconds, while from 2
    // on the position is the number of seconds.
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
        // The starting values 10, 50 and 30 differ from the results expected above, so a setter
        // that did nothing would fail.
        SettingsChoices choices(Make(MonitorChoice::Each, 10, 50, 30));
        (choices.*c.choose)(c.position);
        EXPECT_EQ(choices.Settings().*c.field, c.expected);
    }
}

TEST(SettingsChoicesTest, EveryFigurePeriodHasASliderPositionAndBack) {
    // A period of 1 second is left out because no position gives it: position 1 means never, and
    // the next one means 2 seconds.
    for (int seconds : {0, 2, 3, 59, 60, 61, 119, 120}) {
        const int position = SettingsChoices::FigurePosition(seconds);
        EXPECT_GE(position, SettingsChoices::kFigurePositionMin);
        EXPECT_LE(position, SettingsChoices::kFigurePositionMax);
        EXPECT_EQ(SettingsChoices::FigureSecondsAt(position), seconds);
    }
}

// A part that is zero is dropped from the period: 90 seconds show minutes and seconds, 60 only the
// minute, 5 only the seconds.
TEST(SettingsChoicesTest, TextsBesideTheControls) {
    EXPECT_EQ(SettingsChoices::FigureText(0), L"Never");
    EXPECT_EQ(SettingsChoices::FigureText(5), L"Every 5 s");
    EXPECT_EQ(SettingsChoices::FigureText(60), L"Every 1 min");
    EXPECT_EQ(SettingsChoices::FigureText(90), L"Every 1 min 30 s");
    EXPECT_EQ(SettingsChoices::FigureText(120), L"Every 2 min");
    EXPECT_EQ(SettingsChoices::SpeedText(25), L"25%");
    EXPECT_EQ(SettingsChoices::CloversText(64), L"64");
    EXPECT_EQ(SettingsChoices::MonitorEntries().size(), 3u);
}

namespace {

// What the preview's scenes run with: how many there are (each monitor its own, or one across both), the
// clovers and their step, and whether a figure comes (without one no event runs).
struct PreviewShows {
    size_t scenes;
    int clovers;
    LONG step;
    bool figure;
};

// The dialog must have a preview with at least one scene, as the pointer is followed unchecked
// here; ExpectShows tests it first. Clovers, step and figure are taken from the first scene.
PreviewShows Shown(const SettingsDialog& dialog) {
    const PreviewScene& preview = *dialog.Preview();
    const MonitorScene& scene = preview.Scene(0);
    return PreviewShows{preview.SceneCount(), scene.CloverCount(), scene.CloverStep(),
                        scene.EventMode() != 0};
}

// A failed ASSERT leaves only this function, so the calling test goes on with its next step.
void ExpectShows(const SettingsDialog& dialog, const PreviewShows& expected) {
    ASSERT_NE(dialog.Preview(), nullptr);
    ASSERT_TRUE(dialog.Preview()->Running());
    const PreviewShows shown = Shown(dialog);
    EXPECT_EQ(shown.scenes, expected.scenes);
    EXPECT_EQ(shown.clovers, expected.clovers);
    EXPECT_EQ(shown.step, expected.step);
    EXPECT_EQ(shown.figure, expected.figure);
}

} // namespace

TEST_F(HostTest, ControlsChangeThePreviewAtOnceAndOnlyOkSaves) {
    hosttest::SaverFolder saver;
    // Two monitors side by side, so that the scene count tells the choices apart: 2 with a scene
    // for each monitor, 1 with a scene across both.
    sim::SetMonitors({{{0, 0, 64, 48}, true, 96}, {{64, 0, 128, 48}, false, 96}});
    SettingsDialog dialog(SaverSettings{});
    dialog.StartPreview(64, 24);
    ExpectShows(dialog, {2, 16, 8, true});

    struct Step {
        const char* control;
        std::function<bool(SettingsDialog&)> change;
        PreviewShows expected;
    };
    // The steps build on one another, so their order matters: the 3 clovers of the first step stay
    // until the defaults return, and the step of 8 at 100 percent becomes 16 at 200 percent and
    // stays through the next two.
    const Step steps[] = {
        {"clovers", [](SettingsDialog& d) { return d.Clovers_Change(3); }, {2, 3, 8, true}},
        {"speed", [](SettingsDialog& d) { return d.Speed_Change(200); }, {2, 3, 16, true}},
        {"monitors", [](SettingsDialog& d) { return d.Monitors_Change(2); }, {1, 3, 16, true}},
        {"figure", [](SettingsDialog& d) { return d.Figure_Change(1); }, {1, 3, 16, false}},
        {"defaults", [](SettingsDialog& d) { return d.CmdDefaults_Click(); }, {2, 16, 8, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control);
        EXPECT_TRUE(step.change(dialog));
        ExpectShows(dialog, step.expected);
        EXPECT_TRUE(sim::CallsNamed("RegSetValueExA").empty()) << "only OK saves";
    }
    // The last step has already restored the defaults, so a second click has nothing to change and
    // returns false.
    EXPECT_FALSE(dialog.CmdDefaults_Click()) << "no change";

    dialog.Clovers_Change(40);
    ASSERT_TRUE(dialog.CmdOK_Click());
    EXPECT_EQ(StoredDword("Clovers"), 40);
    // The speed is 100 and not the 200 chosen earlier, because the defaults came back before the
    // clovers were moved to 40. OK saves the state as it is at the click.
    EXPECT_EQ(StoredDword("Speed"), 100);
}

TEST_F(HostTest, TheSettingsRequestOwnsTheDialogToTheWindowItNames) {
    struct NoEvents final : plat::WindowEvents {
    } events;
    HWND owner = plat::CreateSaverWindow(&events, L"display settings");
    // The command line carries the window handle as a decimal number.
    const std::wstring number = std::to_wstring(reinterpret_cast<intptr_t>(owner));
    struct Case {
        std::wstring commandLine;
        HWND owner;
    };
    // The number may follow a colon or a blank, and the letter may be of either case. With no
    // number, with 0, or with a number that belongs to no window, the dialog is still shown, but
    // without an owner.
    const Case cases[] = {
        {L"/c:" + number, owner}, {L"/C " + number, owner}, {L"/c", nullptr},
        {L"/c:0", nullptr},       {L"/c 99999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine.begin(), c.commandLine.end()));
        // The form is reached through a static call and could outlive its case, so the reset keeps
        // a later case from finding an earlier form.
        Module1::ResetForTests();
        sim::SetCommandLine(c.commandLine);
        Module1::Main();
        ASSERT_NE(Module1::SettingsForm(), nullptr);
        EXPECT_TRUE(Module1::SettingsForm()->WasShown());
        EXPECT_EQ(Module1::SettingsForm()->Owner(), c.owner);
        EXPECT_EQ(Module1::SettingsForm()->Choices().Settings(), SettingsStore::Read());
    }
}
