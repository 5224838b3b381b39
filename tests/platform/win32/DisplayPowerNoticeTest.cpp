// What the saver window makes of a display power notice: the session's own display state (what a remote
// session, or a session shown while the console is off, has) and the console's both say whether any
// display is on; other power settings and malformed notices say nothing.
#include "platform/win32/DisplayPowerNotice.h"

#include <gtest/gtest.h>

namespace {

// POWERBROADCAST_SETTING with a DWORD of data.
struct DisplaySetting {
    GUID guid;
    DWORD length;
    DWORD state;
};

const GUID kAcDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
const WPARAM kPowerSettingChange = 0x8013;
const WPARAM kResumeAutomatic = 0x0012;

TEST(DisplayPowerNotice, TheSessionsAndTheConsolesDisplayStateSayWhetherAnyDisplayIsOn) {
    struct Case {
        const char* name;
        WPARAM event;
        GUID guid;
        DWORD length;
        DWORD state;
        bool read;
        bool on;
    };
    // clang-format off
    const Case cases[] = {
        {"the session's displays off",    kPowerSettingChange, plat::kSessionDisplayStatus, 4, 0, true,  false},
        {"the session's displays on",     kPowerSettingChange, plat::kSessionDisplayStatus, 4, 1, true,  true},
        {"the session's displays dimmed", kPowerSettingChange, plat::kSessionDisplayStatus, 4, 2, true,  true},
        {"the console's displays off",    kPowerSettingChange, plat::kConsoleDisplayState,  4, 0, true,  false},
        {"the console's displays on",     kPowerSettingChange, plat::kConsoleDisplayState,  4, 1, true,  true},
        {"another power setting",         kPowerSettingChange, kAcDcPowerSource,            4, 0, false, true},
        {"too little data",               kPowerSettingChange, plat::kSessionDisplayStatus, 2, 0, false, true},
        {"another power event",           kResumeAutomatic,    plat::kSessionDisplayStatus, 4, 0, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplaySetting setting = {c.guid, c.length, c.state};
        bool on = true;
        EXPECT_EQ(plat::ReadDisplayPowerNotice(c.event, reinterpret_cast<LPARAM>(&setting), on), c.read);
        EXPECT_EQ(on, c.on);
    }
    bool on = true;
    EXPECT_FALSE(plat::ReadDisplayPowerNotice(kPowerSettingChange, 0, on));
}

} // namespace
