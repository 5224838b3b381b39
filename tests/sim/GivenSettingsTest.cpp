// The Linux program's settings come from its command line: they stand for the saved ones wherever the
// saver would start from those.
#include "host/SettingsStore.h"
#include "tests/sim/HostTestSupport.h"

namespace {

using hosttest::HostTest;

void SaveDword(const char* name, DWORD value) {
    sim::SetRegistryValue(HKEY_CURRENT_USER, SettingsStore::kKeyPath, name, REG_DWORD,
                          {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                           static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)});
}

TEST_F(HostTest, SettingsGivenByTheCommandLineStandForTheSavedOnes) {
    SaveDword("Clovers", 3);
    SaveDword("Speed", 50);
    SaveDword("FigureSeconds", 0);
    SaveDword("Monitors", 2);
    SaverSettings given;
    given.Clovers = 40;
    given.Speed = 200;
    given.FigureSeconds = 30;
    given.Monitors = MonitorChoice::Main;

    Module1::UseSettings(given);
    ASSERT_NE(Module1::GivenSettings(), nullptr);
    EXPECT_EQ(*Module1::GivenSettings(), given);
    sim::SetCommandLine(L"/c");
    Module1::Main();

    EXPECT_EQ(ActiveSettings(), given);
}

TEST_F(HostTest, WithoutGivenSettingsNoneAreGiven) {
    EXPECT_EQ(Module1::GivenSettings(), nullptr);
}

} // namespace
