// Reading the saved settings: every state the registry can be in gives settings the saver can run with,
// each value on its own, and the saver, its preview and its settings dialog start from them.
#include "HostTestSupport.h"
#include "host/SettingsDialog.h"
#include "host/SettingsStore.h"
#include "scene/Form1.h"

#include <string>
#include <vector>

using hosttest::HostTest;

namespace {

// Puts raw values into the simulated registry and checks what SettingsStore::Read makes of them,
// then whether Module1::Main hands the same result to the saver's form or the settings dialog.
// Dword, AllFour and Store lay the values down, and Settings builds the result to expect. A value
// counts only as a REG_DWORD of exactly four bytes within its range. Otherwise that one setting
// takes its default, while its neighbours keep what was stored. Within a case the order is fixed:
// reset the simulated system, fill the registry, then read.
std::vector<BYTE> Dword(uint32_t value) {
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

std::vector<BYTE> Bytes(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// Type and bytes are kept apart, so that a case can pair a type with data that does not fit it.
struct StoredValue {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
};

// The arguments come in the same order as those of AllFour, so a stored row and its expected row
// can be compared by eye.
SaverSettings Settings(MonitorChoice monitors, int clovers, int speed, int figureSeconds) {
    SaverSettings settings;
    settings.Monitors = monitors;
    settings.Clovers = clovers;
    settings.Speed = speed;
    settings.FigureSeconds = figureSeconds;
    return settings;
}

// An empty list makes no call at all, so the key is not created; the case without a key depends on
// this.
void Store(const char* keyPath, const std::vector<StoredValue>& values) {
    for (const StoredValue& value : values)
        sim::SetRegistryValue(HKEY_CURRENT_USER, keyPath, value.name, value.type, value.data);
}

// Default-constructed, so that the cases expecting it follow the defaults of SaverSettings itself.
const SaverSettings kDefaults;
const DWORD kRegDwordBigEndian = 5;
const DWORD kRegQword = 11;

// The parameters are unsigned 32-bit numbers, so that values beyond the range of int, such as
// 0xFFFFFFFF, can be stored as they are.
std::vector<StoredValue> AllFour(uint32_t monitors, uint32_t clovers, uint32_t speed,
                                 uint32_t figureSeconds) {
    return {{"Monitors", REG_DWORD, Dword(monitors)},
            {"Clovers", REG_DWORD, Dword(clovers)},
            {"Speed", REG_DWORD, Dword(speed)},
            {"FigureSeconds", REG_DWORD, Dword(figureSeconds)}};
}

} // namespace

TEST_F(HostTest, SavedSettingsReadAsStoredAndEveryFaultyValueAsItsDefault) {
    struct Case {
        const char* name;
        const char* keyPath;
        std::vector<StoredValue> values;
        // Holds the whole result, including the defaults of the settings that the case leaves out
        // or spoils.
        SaverSettings expected;
    };
    const char* key = SettingsStore::kKeyPath;
    const SaverSettings d = kDefaults;
    // Out of range means the default, not the nearest limit: a speed of 24 reads as 100 and a
    // figure period of 1 as 5, while the zeros beside them are valid and stay. The values with
    // high bytes set catch a reader that looks at the low byte only: 0x10002 ends in 2, a valid
    // monitor choice, yet has to be refused. 0x80000010 is negative when taken as a signed number,
    // so a test of the upper limit alone would let it through.
    const Case cases[] = {
        {"no key", key, {}, d},
        {"key of another maker", "Software\\Other\\Quillow Screen Saver", AllFour(2, 3, 50, 9), d},
        {"all four", key, AllFour(2, 3, 50, 9), Settings(MonitorChoice::Span, 3, 50, 9)},
        {"main", key, AllFour(1, 16, 100, 5), Settings(MonitorChoice::Main, 16, 100, 5)},
        {"the key's name in other letters", "SOFTWARE\\zelvo software\\QUILLOW SCREEN SAVER",
         AllFour(2, 3, 50, 9), Settings(MonitorChoice::Span, 3, 50, 9)},
        {"lows", key, AllFour(0, 0, 25, 0), Settings(MonitorChoice::Each, 0, 25, 0)},
        {"highs", key, AllFour(2, 64, 400, 120), Settings(MonitorChoice::Span, 64, 400, 120)},
        {"lowest figure period", key, AllFour(0, 16, 100, 2), Settings(MonitorChoice::Each, 16, 100, 2)},
        {"Monitors missing",
         key,
         {{"Clovers", REG_DWORD, Dword(3)},
          {"Speed", REG_DWORD, Dword(50)},
          {"FigureSeconds", REG_DWORD, Dword(9)}},
         Settings(MonitorChoice::Each, 3, 50, 9)},
        {"Clovers missing",
         key,
         {{"Monitors", REG_DWORD, Dword(1)},
          {"Speed", REG_DWORD, Dword(50)},
          {"FigureSeconds", REG_DWORD, Dword(9)}},
         Settings(MonitorChoice::Main, 16, 50, 9)},
        {"Speed missing",
         key,
         {{"Monitors", REG_DWORD, Dword(1)},
          {"Clovers", REG_DWORD, Dword(3)},
          {"FigureSeconds", REG_DWORD, Dword(9)}},
         Settings(MonitorChoice::Main, 3, 100, 9)},
        {"FigureSeconds missing",
         key,
         {{"Monitors", REG_DWORD, Dword(1)},
          {"Clovers", REG_DWORD, Dword(3)},
          {"Speed", REG_DWORD, Dword(50)}},
         Settings(MonitorChoice::Main, 3, 50, 5)},
        {"out of range above", key, AllFour(3, 65, 401, 121), d},
        {"out of range below", key, AllFour(0, 0, 24, 1), Settings(MonitorChoice::Each, 0, 100, 5)},
        {"huge", key, AllFour(0xFFFFFFFF, 0x80000010, 0x80000064, 0xFFFFFFFF), d},
        {"high bytes set above a valid low byte", key, AllFour(0x10002, 0x10010, 0x1000064, 0x1000005), d},
        {"strings",
         key,
         {{"Monitors", REG_SZ, Bytes("2\0")},
          {"Clovers", REG_SZ, Bytes("3\0")},
          {"Speed", REG_SZ, Bytes("50\0")},
          {"FigureSeconds", REG_SZ, Bytes("9\0")}},
         d},
        {"wrong types holding four good bytes",
         key,
         {{"Monitors", REG_BINARY, Dword(2)},
          {"Clovers", kRegDwordBigEndian, Dword(3)},
          {"Speed", kRegQword, Dword(50)},
          {"FigureSeconds", REG_NONE, Dword(9)}},
         d},
        {"a dword too short or too long",
         key,
         {{"Monitors", REG_DWORD, {2}},
          {"Clovers", REG_DWORD, {3, 0, 0}},
          {"Speed", REG_DWORD, {50, 0, 0, 0, 0, 0, 0, 0}},
          {"FigureSeconds", REG_DWORD, {}}},
         d},
        {"a long binary value", key, {{"Speed", REG_BINARY, std::vector<BYTE>(4096, 1)}}, d},
        {"one bad among good ones",
         key,
         {{"Monitors", REG_DWORD, Dword(2)},
          {"Clovers", REG_DWORD, Dword(99)},
          {"Speed", REG_DWORD, Dword(400)},
          {"FigureSeconds", REG_DWORD, Dword(120)}},
         Settings(MonitorChoice::Span, 16, 400, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before Store: values left by the case before would otherwise fill
        // the gaps that this case is about.
        sim::Reset();
        Store(c.keyPath, c.values);

        const SaverSettings read = SettingsStore::Read();

        // The settings are compared one by one, so that a failure tells which is wrong; the casts
        // make the enumeration print as a number.
        EXPECT_EQ(static_cast<int>(read.Monitors), static_cast<int>(c.expected.Monitors));
        EXPECT_EQ(read.Clovers, c.expected.Clovers);
        EXPECT_EQ(read.Speed, c.expected.Speed);
        EXPECT_EQ(read.FigureSeconds, c.expected.FigureSeconds);
        // This holds for the refused values too: giving up on a value must not leave the key open.
        EXPECT_EQ(sim::OpenRegistryKeys(), 0);
        // A faulty value is replaced silently, with no message to the user.
        EXPECT_TRUE(sim::CallsNamed("MessageBoxW").empty());
    }
}

// The saver and its settings dialog start from the saved settings, or from the defaults where nothing is
// saved; the preview reads them too. The password change has no use for them and leaves the registry
// alone.
TEST_F(HostTest, MainHandsTheSavedSettingsToTheModes) {
    // Other stands for the command lines after which neither form is looked at, here "/p" and
    // "/a"; for these only the count of key openings is checked.
    enum class Mode { Saver, Dialog, Other };
    struct Case {
        const wchar_t* commandLine;
        bool keySaved;
        Mode mode;
    };
    // An empty command line and the unknown "/x" both start the saver, just as "/s" does.
    const Case cases[] = {
        {L"/c", true, Mode::Dialog},   {L"/C:1234", true, Mode::Dialog}, {L"/s", true, Mode::Saver},
        {L"", true, Mode::Saver},      {L"/x", true, Mode::Saver},       {L"/p 99", true, Mode::Other},
        {L"/a 99", true, Mode::Other}, {L"/s", false, Mode::Saver},      {L"/c", false, Mode::Dialog}};
    // Has to match the numbers stored below, where 1 is the main monitor. All four differ from the
    // defaults, so a setting that was not handed on shows up.
    const SaverSettings saved = Settings(MonitorChoice::Main, 3, 50, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)) + (c.keySaved ? ", saved" : ""));
        // Both resets are needed: this one is for what Module1 holds, the next for the simulated
        // system with its registry.
        Module1::ResetForTests();
        sim::Reset();
        // No asset folder: the saver fails at its set-up and ends, its window kept.
        testsupport::TempFolder noAssets;
        sim::SetExecutableFolder(noAssets.Path());
        if (c.keySaved)
            Store(SettingsStore::kKeyPath, AllFour(1, 3, 50, 9));
        sim::SetCommandLine(c.commandLine);

        // ExitCodeOf lets the test go on after an exit that Main asks for. The code is dropped,
        // because what matters here is which form exists and what it holds.
        hosttest::ExitCodeOf([] { Module1::Main(); });

        const SaverSettings expected = c.keySaved ? saved : kDefaults;
        if (c.mode == Mode::Saver) {
            ASSERT_NE(Module1::SaverForm(), nullptr);
            EXPECT_TRUE(Module1::SaverForm()->Settings() == expected);
        }
        if (c.mode == Mode::Dialog) {
            ASSERT_NE(Module1::SettingsForm(), nullptr);
            EXPECT_TRUE(Module1::SettingsForm()->Choices().Settings() == expected);
        }
        int keyOpens = 0;
        // Only openings of the settings' own key are counted: the comparison adds 1 for a match
        // and 0 for another path.
        for (const sim::Call& call : sim::CallsNamed("RegOpenKeyExA"))
            keyOpens += call.texts.front() == L"Software\\Zelvo Software\\Quillow Screen Saver";
        // Searching backwards from position 0 matches only at the start of the text, so this asks
        // whether the line begins with "/a". The other command lines must open the key exactly
        // once, even where nothing is saved, since the attempt is recorded although it finds no
        // key. A second opening would mean that the settings are read again on the way to a form.
        EXPECT_EQ(keyOpens, std::wstring(c.commandLine).rfind(L"/a", 0) == 0 ? 0 : 1);
    }
}
