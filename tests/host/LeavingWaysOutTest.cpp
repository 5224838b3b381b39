// Whatever ends it, the saver leaves nothing behind: the whole saver runs on the simulated system (two
// further displays with taskbars of their own), is ended one way or another, and what the process left at
// its end is checked: the cursor shown, no saver state, no topmost window, every taskbar shown, no desktop
// snapshot in the asset folder, and the exit code.
#include "HostTestSupport.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"
#include "scene/Form1.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using hosttest::ExitCodeOf;
using hosttest::SaverFolder;

namespace {

const int kScreenW = 64;
const int kScreenH = 48;

// Thrown where no error path of the saver catches it: it ends the program as an unhandled exception does.
struct Unexpected {};

class LeavingWaysOut : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    void TearDown() override {
        sim::OnDoEvents(nullptr);
        sim::OnMessageBox(nullptr);
        sim::OnPasswordDialog(nullptr);
        sim::OnFileRead(nullptr);
        Module1::ResetForTests();
    }

    // A new world and host for each case, after what the last one left has gone as at the end of a test:
    // the saver folder, two further displays, and the password option as asked (on a system that leaves the
    // check to the saver, with the check passed).
    void Fresh(bool passwordOption = false) {
        TearDown();
        sim::Reset(kScreenW, kScreenH);
        sim::SeedRandom(11);
        sim::AddSecondaryTaskbar();
        sim::AddSecondaryTaskbar();
        folder = std::make_unique<SaverFolder>();
        if (passwordOption) {
            sim::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
            sim::SetRegistryValue(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveUsePassword",
                                  REG_SZ, {'1', 0});
        }
        Module1::DetectWindowsVersion();
        Module1::State.PasswordEnabled = passwordOption ? 1 : 0;
        runningSeen = false;
    }

    // Starts the saver as the entry point does, including its last resort for an exception that nobody
    // handled (the process then ends with exit code 1).
    std::optional<UINT> RunSaver() {
        return ExitCodeOf([] {
            try {
                Module1::StartSaver(SaverSettings{});
            } catch (const Unexpected&) {
                Module1::RestoreDesktop();
                plat::ExitProcess(1);
            }
        });
    }

    // At every event pump of the running saver: notes whether it runs as it should (every taskbar and the
    // cursor hidden and, where the password option applies, the saver state set and the window topmost),
    // then does what the case asks.
    void WatchTheRunningSaver(std::function<void()> atPump) {
        sim::OnDoEvents([this, atPump] {
            Form1* form = Module1::SaverForm();
            if (!form || !sim::IsVisible(form->hWnd()))
                return;
            bool ok = sim::CursorCounter() < -5;
            for (HWND taskbar : sim::Taskbars())
                ok = ok && !sim::IsVisible(taskbar);
            if (Module1::PasswordOptionApplies())
                ok = ok && sim::ScreenSaverRunning() && sim::IsTopmost(form->hWnd());
            runningSeen = runningSeen || ok;
            if (atPump)
                atPump();
        });
    }

    std::unique_ptr<SaverFolder> folder;
    bool runningSeen = false;
};

struct WayOut {
    const char* name;
    UINT exitCode;
    bool runsFirst; // the scene runs before it ends (not so after a failure in the set-up or the first frame)
    std::function<void(const SaverFolder&, DWORD start)> arrange;
    std::function<void(DWORD start)> atPump; // at each event pump of the running saver
};

bool IsBackgroundPath(const std::wstring& path) {
    const std::wstring name = L"background.bmp";
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

const std::vector<WayOut>& WaysOut() {
    // clang-format off
    static const std::vector<WayOut> ways = {
        {"a key", 0, true, [](const SaverFolder&, DWORD start) { sim::ScheduleKeyDown(start + 300); }, nullptr},
        {"a click", 0, true, [](const SaverFolder&, DWORD start) { sim::ScheduleMouseDown(start + 300); }, nullptr},
        {"the fifth counted movement", 0, true,
         [](const SaverFolder&, DWORD start) {
             // The first movement only gives the filter a position to count from.
             for (int i = 0; i < 6; ++i)
                 sim::ScheduleMouseMove(start + 300 + 100 * i, 10 + 5 * i, 20);
         }, nullptr},
        {"a close request from another program", 0, true,
         [](const SaverFolder&, DWORD start) { sim::ScheduleClose(start + 300); }, nullptr},
        {"the end of the session", 0, true,
         [](const SaverFolder&, DWORD start) { sim::ScheduleEndSession(start + 300); }, nullptr},
        {"the failure message of a missing sprite file", 0, false,
         [](const SaverFolder& folder, DWORD) { std::filesystem::remove(folder.Assets() / "popleft.bmp"); },
         nullptr},
        {"an exception in the set-up, with the snapshot written", 0, false,
         [](const SaverFolder& folder, DWORD) {
             sim::OnFileRead([&folder](const std::wstring& path) {
                 if (!IsBackgroundPath(path))
                     return;
                 EXPECT_EQ(folder.BackgroundFiles().size(), 1u) << "the snapshot is there to delete";
                 throw std::runtime_error("read failed");
             });
         }, nullptr},
        {"an exception in the frame loop", 0, true, nullptr,
         [](DWORD start) {
             if (sim::Tick() > start + 300)
                 throw std::runtime_error("frame failed");
         }},
        {"an exception nobody handles", 1, true, nullptr,
         [](DWORD start) {
             if (sim::Tick() > start + 300)
                 throw Unexpected();
         }},
    };
    // clang-format on
    return ways;
}

TEST_F(LeavingWaysOut, EveryWayOutLeavesTheSystemAsItWas) {
    for (bool passwordOption : {false, true}) {
        for (const WayOut& way : WaysOut()) {
            SCOPED_TRACE(std::string(way.name) + (passwordOption ? ", password option on" : ""));
            Fresh(passwordOption);
            const DWORD start = sim::Tick();
            if (way.arrange)
                way.arrange(*folder, start);
            WatchTheRunningSaver(way.atPump ? [&way, start] { way.atPump(start); } : std::function<void()>());
            // Should the way out fail, this ends the saver, too late for the checks below.
            sim::ScheduleKeyDown(start + 5000);

            ASSERT_EQ(RunSaver(), std::optional<UINT>(way.exitCode));

            EXPECT_EQ(runningSeen, way.runsFirst);
            const std::optional<sim::ProcessEnd>& end = sim::StateAtExit();
            ASSERT_TRUE(end.has_value());
            EXPECT_LT(end->tick, start + 1000) << "it ended by another way";
            EXPECT_GT(end->cursorCounter, 5);
            EXPECT_FALSE(end->screenSaverRunning);
            EXPECT_TRUE(end->topmostWindows.empty());
            EXPECT_TRUE(end->hiddenTaskbars.empty()) << end->hiddenTaskbars.size() << " taskbars hidden";
            EXPECT_TRUE(end->filesLeft.empty()) << end->filesLeft.front();
            EXPECT_TRUE(folder->BackgroundFiles().empty());
        }
    }
}

// The file system finds a name in any letter case and keeps the stored one when a file is written over
// it, so a stale snapshot named in another case is overwritten under its old name. The name test accepts
// it, the saver runs, and the file is gone at the end.
TEST_F(LeavingWaysOut, AStaleSnapshotInAnyLetterCaseIsReplacedAndRemoved) {
    const uintmax_t snapshotSize = 54 + (kScreenW * 3 + 3) / 4 * 4 * kScreenH; // 24-bit, rows of 4n bytes
    for (const char* stale : {"background.bmp", "Background.bmp", "BACKGROUND.BMP"}) {
        SCOPED_TRACE(stale);
        Fresh();
        testsupport::WriteBytes((folder->Assets() / stale).wstring(), {'o', 'l', 'd'});
        std::vector<std::string> namesWhenRead;
        uintmax_t sizeWhenRead = 0;
        sim::OnFileRead([&](const std::wstring& path) {
            if (!IsBackgroundPath(path))
                return;
            namesWhenRead = folder->BackgroundFiles();
            sizeWhenRead = std::filesystem::file_size(folder->Assets() / stale);
        });
        WatchTheRunningSaver(nullptr);
        const DWORD start = sim::Tick();
        sim::ScheduleKeyDown(start + 300);

        ASSERT_EQ(RunSaver(), std::optional<UINT>(0));

        EXPECT_EQ(namesWhenRead, std::vector<std::string>{stale}) << "one file, its stored name kept";
        EXPECT_EQ(sizeWhenRead, snapshotSize) << "the new snapshot over the old bytes";
        EXPECT_TRUE(sim::CallsNamed("MessageBoxW").empty());
        EXPECT_TRUE(runningSeen);
        EXPECT_GE(sim::StateAtExit()->tick, start + 300);
        EXPECT_TRUE(sim::StateAtExit()->filesLeft.empty());
        EXPECT_TRUE(folder->BackgroundFiles().empty());
    }
}

// Where the saver runs the password check itself, a close request asks for the password first, as input
// does, every time; not given, the saver goes on unchanged.
TEST_F(LeavingWaysOut, ACloseRequestAsksForThePasswordWhereTheSaverMust) {
    Fresh(true);
    sim::SetVerifyPasswordResult(FALSE);
    const DWORD start = sim::Tick();
    sim::ScheduleClose(start + 300);
    sim::ScheduleClose(start + 600);
    bool onAfterRefusals = false;
    WatchTheRunningSaver([&] {
        if (sim::Tick() < start + 900 || onAfterRefusals)
            return;
        onAfterRefusals = runningSeen && sim::CallsNamed("VerifyScreenSavePwd").size() == 2 &&
                          sim::IsVisible(Module1::SaverForm()->hWnd()) && sim::ScreenSaverRunning() &&
                          !sim::IsVisible(sim::TaskbarWindow()) && sim::CursorCounter() < -5;
        sim::SetVerifyPasswordResult(TRUE);
        sim::ScheduleClose(sim::Tick() + 100);
    });

    ASSERT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_TRUE(onAfterRefusals);
    EXPECT_EQ(sim::CallsNamed("VerifyScreenSavePwd").size(), 3u);
    EXPECT_FALSE(sim::StateAtExit()->screenSaverRunning);
    EXPECT_TRUE(sim::StateAtExit()->hiddenTaskbars.empty());
}

// The system's password dialog handles messages while it is open, and other programs close a saver by
// posting WM_CLOSE to every visible window, often more than once: whatever request to end arrives
// meanwhile opens no second dialog. A check not passed lets later input end the saver again. The end of
// the session gives everything back at once, and the saver then ends whatever the dialog says.
TEST_F(LeavingWaysOut, RequestsWhileThePasswordDialogIsOpenOpenNoSecondOne) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        BOOL answer;
        size_t dialogs;      // in the whole run
        bool restoredInside; // everything given back before the dialog returns
    };
    const auto closesKeyAndLayout = [] {
        sim::ScheduleClose(sim::Tick());
        sim::ScheduleClose(sim::Tick());
        sim::ScheduleKeyDown(sim::Tick());
        sim::ScheduleMouseDown(sim::Tick());
        sim::SetMonitors({plat::MonitorInfo{RECT{0, 0, kScreenW, kScreenH}, true, 96},
                          plat::MonitorInfo{RECT{kScreenW, 0, kScreenW + 40, kScreenH}, false, 96}});
    };
    const Case cases[] = {
        {"close requests, input and a layout notice, the password given", closesKeyAndLayout, TRUE, 1, false},
        {"close requests, input and a layout notice, the password not given", closesKeyAndLayout, FALSE, 2,
         false},
        {"the end of the session, the password not given", [] { sim::ScheduleEndSession(sim::Tick()); },
         FALSE, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(true);
        sim::SetVerifyPasswordResult(c.answer);
        const DWORD start = sim::Tick();
        sim::ScheduleKeyDown(start + 300);
        int depth = 0, deepest = 0, dialogs = 0;
        bool restoredInside = false;
        sim::OnPasswordDialog([&] {
            ++dialogs;
            deepest = std::max(deepest, ++depth);
            if (dialogs == 1) {
                c.meanwhile();
                plat::DoEvents();
                restoredInside = !sim::ScreenSaverRunning() && sim::Taskbars().size() == 3;
                for (HWND taskbar : sim::Taskbars())
                    restoredInside = restoredInside && sim::IsVisible(taskbar);
            }
            --depth;
        });
        DWORD secondKey = 0;
        WatchTheRunningSaver([&] {
            if (depth == 0 && dialogs >= 1 && secondKey == 0) {
                // The check was not passed and the saver runs on: the next key ends it.
                secondKey = sim::Tick() + 500;
                sim::SetVerifyPasswordResult(TRUE);
                sim::ScheduleKeyDown(secondKey);
            }
        });

        ASSERT_EQ(RunSaver(), std::optional<UINT>(0));

        EXPECT_EQ(deepest, 1) << "a second password dialog opened inside the first";
        EXPECT_EQ(sim::CallsNamed("VerifyScreenSavePwd").size(), c.dialogs);
        EXPECT_EQ(restoredInside, c.restoredInside);
        EXPECT_TRUE(runningSeen);
        EXPECT_FALSE(sim::StateAtExit()->screenSaverRunning);
        EXPECT_TRUE(sim::StateAtExit()->hiddenTaskbars.empty());
        EXPECT_TRUE(sim::StateAtExit()->topmostWindows.empty());
        EXPECT_GT(sim::StateAtExit()->cursorCounter, 5);
        EXPECT_EQ(sim::StateAtExit()->liveGdiObjects, 0);
        EXPECT_TRUE(folder->BackgroundFiles().empty());
    }
}

// Nobody can stop a session from ending: with the password option on, its end asks for no password.
TEST_F(LeavingWaysOut, TheEndOfTheSessionAsksForNoPassword) {
    Fresh(true);
    sim::SetVerifyPasswordResult(FALSE);
    const DWORD start = sim::Tick();
    sim::ScheduleEndSession(start + 300);
    // Should the saver still run a second later, a key with the password given ends the test.
    WatchTheRunningSaver([start] {
        if (sim::Tick() == start + 1300) {
            sim::SetVerifyPasswordResult(TRUE);
            sim::ScheduleKeyDown(start + 1400);
        }
    });

    ASSERT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_TRUE(runningSeen);
    EXPECT_TRUE(sim::CallsNamed("VerifyScreenSavePwd").empty());
    EXPECT_FALSE(sim::StateAtExit()->screenSaverRunning);
    EXPECT_TRUE(sim::StateAtExit()->hiddenTaskbars.empty());
    EXPECT_TRUE(sim::StateAtExit()->topmostWindows.empty());
    EXPECT_GT(sim::StateAtExit()->cursorCounter, 5);
}

} // namespace
