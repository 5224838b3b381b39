// The Linux program's host, on the simulated system: the saver it starts ends with exit code 0 on input and
// with exit code 1 after a failure it has reported, the cursor given back either way.
#include "host/linux/LinuxHost.h"
#include "HostTestSupport.h"

#include <filesystem>
#include <optional>
#include <string>

using hosttest::ExitCodeOf;
using hosttest::HostTest;
using hosttest::SaverFolder;

TEST_F(HostTest, TheLinuxHostSaysTheExitCode) {
    enum class Folder { WithSheets, WithoutSheets, None };
    struct Case {
        const char* name;
        Folder folder;
        UINT exitCode;
        bool message;
        bool tooWide = false; // a desk of 32768 pixels across: no bitmap of its size can be made
    };
    const Case cases[] = {
        {"a key", Folder::WithSheets, 0, false},
        {"sprite sheets missing", Folder::WithoutSheets, 1, true},
        {"no asset folder to put the snapshot in", Folder::None, 1, true},
        {"a desk wider than any bitmap, never a black scene", Folder::WithSheets, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        SaverFolder saver;
        testsupport::TempFolder bare;
        if (c.folder == Folder::WithoutSheets) {
            for (const auto& sheet : std::filesystem::directory_iterator(saver.Assets()))
                std::filesystem::remove(sheet.path());
        }
        if (c.folder == Folder::None)
            sim::SetExecutableFolder(bare.Path());
        if (c.tooWide)
            sim::SetMonitors({plat::MonitorInfo{RECT{0, 0, 16384, 8}, true, 96},
                              plat::MonitorInfo{RECT{16384, 0, 32768, 8}, false, 96}});
        sim::ScheduleKeyDown(sim::Tick() + 500);
        LinuxHost host;

        const std::optional<UINT> exitCode = ExitCodeOf([&host] { host.StartSaver(SaverSettings{}); });

        EXPECT_EQ(exitCode, std::optional<UINT>(c.exitCode));
        const auto messages = sim::CallsNamed("MessageBoxW");
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0].texts[0].rfind(L"One or more files are missing from application.", 0), 0u);
        }
        ASSERT_TRUE(sim::StateAtExit().has_value());
        EXPECT_EQ(sim::StateAtExit()->cursorCounter, 0);
    }
}
