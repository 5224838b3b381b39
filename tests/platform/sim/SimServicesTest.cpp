// The simulated screen-saver services: a registry that answers as advapi32 does, the system state the saver
// changes, and the record of every call that the host and scene tests read back.
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two components deep, so that the tests can also open its parent, which holds no value of its
// own, and try a path below it.
const char* const kDesktopKey = "Control Panel\\Desktop";

// The simulated system is one state shared by the whole process. Resetting it before each test is
// what lets a test expect exact call counts, a cursor counter that starts at 0 and the default
// answers.
class SimServices : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
};

// Gives a handle the signed form in which the record keeps it among a call's numbers, so that
// HWND_TOPMOST reads as -1 there.
intptr_t Number(const void* handle) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(handle));
}

} // namespace

TEST_F(SimServices, TheRegistryAnswersQueriesAsAdvapiDoes) {
    sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveUsePassword", REG_SZ, {'1', 0});
    sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, "Count", REG_DWORD, {7, 1, 0, 0});
    // One value longer than the 255-byte buffer, to force ERROR_MORE_DATA.
    sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, "Long", REG_BINARY, std::vector<BYTE>(300, 9));
    // type and size are what the two out parameters hold after the call, on failure as well as on
    // success.
    struct Case {
        const char* valueName;
        DWORD bufferSize;
        LONG result;
        DWORD type;
        DWORD size;
        std::vector<BYTE> data;
    };
    // A buffer that is too small still learns the type and the size needed: "Long" turns 255 into
    // 300, and the one-byte buffer turns 1 into 2. A missing value leaves both variables as the
    // caller set them, 0xABCD and 255.
    const Case cases[] = {
        {"ScreenSaveUsePassword", 255, ERROR_SUCCESS, REG_SZ, 2, {'1', 0}},
        {"screensaveusepassword", 255, ERROR_SUCCESS, REG_SZ, 2, {'1', 0}},
        {"Count", 255, ERROR_SUCCESS, REG_DWORD, 4, {7, 1, 0, 0}},
        {"Long", 255, ERROR_MORE_DATA, REG_BINARY, 300, {}},
        {"ScreenSaveUsePassword", 1, ERROR_MORE_DATA, REG_SZ, 2, {}},
        {"Missing", 255, ERROR_FILE_NOT_FOUND, 0xABCD, 255, {}},
    };
    HKEY key = nullptr;
    ASSERT_EQ(plat::RegOpenKeyExA(HKEY_CURRENT_USER, "control panel\\DESKTOP", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueName);
        BYTE buffer[255] = {};
        // A type that no registry value here has, so that an untouched variable can be told from a
        // written one.
        DWORD type = 0xABCD;
        DWORD size = c.bufferSize;
        EXPECT_EQ(plat::RegQueryValueExA(key, c.valueName, nullptr, &type, buffer, &size), c.result);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.size);
        // For the failing cases data is empty and so is the range taken from the buffer: what a
        // failed query leaves in the buffer is not checked.
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + c.data.size()), c.data);
    }
    EXPECT_EQ(sim::OpenRegistryKeys(), 1);
    EXPECT_EQ(plat::RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(plat::RegCloseKey(key), ERROR_SUCCESS) << "twice";
    EXPECT_EQ(sim::OpenRegistryKeys(), 0);
    // One open, six queries and two closes. The failing queries and the second close count too;
    // the SetRegistryValue calls that prepared the registry do not.
    EXPECT_EQ(sim::RegistryCallCount(), 1 + 6 + 2);
}

TEST_F(SimServices, KeysOpenOnlyWhereValuesLieBelowThemAndUnderTheirOwnRoot) {
    sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, "Value", REG_SZ, {'x', 0});
    struct Case {
        HKEY root;
        const char* path;
        LONG result;
    };
    // A path is matched by whole components: "Control Panel" opens because a value lies below it,
    // while "Control" is only the beginning of a name and fails.
    const Case cases[] = {
        {HKEY_CURRENT_USER, kDesktopKey, ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "Control Panel", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "Control", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "Control Panel\\Desktop\\Deeper", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, kDesktopKey, ERROR_FILE_NOT_FOUND},
        {reinterpret_cast<HKEY>(0x1234), kDesktopKey, 6}, // ERROR_INVALID_HANDLE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Not null beforehand, so that the null expected after a failed open must have been
        // written by the call.
        HKEY key = reinterpret_cast<HKEY>(0x99);
        EXPECT_EQ(plat::RegOpenKeyExA(c.root, c.path, 0, KEY_READ, &key), c.result);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(plat::RegCloseKey(key), ERROR_SUCCESS);
        } else if (c.result == ERROR_FILE_NOT_FOUND) {
            EXPECT_EQ(key, HKEY{}) << "a failed open hands back no key";
        }
    }
    EXPECT_EQ(sim::OpenRegistryKeys(), 0);
}

TEST_F(SimServices, EveryServiceIsRecordedWithItsArgumentsInOrder) {
    // Creating the window leaves no entry in the record; the list below starts with the registry
    // call.
    const HWND window = plat::CreateSaverWindow(nullptr, L"Saver");
    HKEY key = nullptr;
    DWORD size = 255;
    BYTE data[255];
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    DWORD zero = 0;
    std::wstring boxText;
    // The hook writes to boxText by reference, so the variable has to live until the message box
    // call is over.
    sim::OnMessageBox([&](const std::wstring& text) { boxText = text; });

    plat::RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_READ, &key);
    // The results of these calls are ignored on purpose: no such value was set, yet the query must
    // be recorded all the same. A predefined root serves as the key without being opened.
    plat::RegQueryValueExA(HKEY_CURRENT_USER, "ScreenSaveUsePassword", nullptr, nullptr, data, &size);
    plat::RegCloseKey(HKEY_CURRENT_USER);
    plat::GetVersionExA(&version);
    plat::ShowCursor(FALSE);
    plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 1, &zero, 0);
    plat::FindWindowA("Shell_traywnd", "");
    plat::SetWindowPos(window, HWND_TOPMOST, 1, 2, 3, 4, SWP_NOMOVE | SWP_NOSIZE);
    plat::VerifyScreenSavePwd(window);
    plat::PwdChangePasswordA("SCRSAVE", window, 0, 0);
    plat::ShellExecuteA(0, nullptr, "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(plat::MessageBoxW(window, L"Text", L"Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);

    // Numbers and texts are kept apart, each in argument order. The 148 is the size field of the
    // version record (five 4-byte fields and 128 characters), the last 3 of SetWindowPos is
    // SWP_NOSIZE | SWP_NOMOVE (1 + 2), and 48 is MB_ICONEXCLAMATION with MB_OK adding 0. Null
    // strings, as in ShellExecuteA, are recorded as empty texts.
    const std::vector<sim::Call> expected = {
        {"RegOpenKeyExA", {Number(HKEY_CURRENT_USER), 0, KEY_READ}, {L"Control Panel\\Desktop"}},
        {"RegQueryValueExA", {Number(HKEY_CURRENT_USER), 255}, {L"ScreenSaveUsePassword"}},
        {"RegCloseKey", {Number(HKEY_CURRENT_USER)}, {}},
        {"GetVersionExA", {148}, {}},
        {"ShowCursor", {FALSE}, {}},
        {"SystemParametersInfoA", {SPI_SCREENSAVERRUNNING, 1, 0, 0}, {}},
        {"FindWindowA", {}, {L"Shell_traywnd", L""}},
        {"SetWindowPos", {Number(window), -1, 1, 2, 3, 4, 3}, {}},
        {"VerifyScreenSavePwd", {Number(window)}, {}},
        {"PwdChangePasswordA", {Number(window), 0, 0}, {L"SCRSAVE"}},
        {"ShellExecuteA", {0, SW_SHOWNORMAL}, {L"", L"https://example.com/", L"", L""}},
        {"MessageBoxW", {Number(window), 48}, {L"Text", L"Caption"}},
    };
    const std::vector<sim::Call>& calls = sim::Calls();
    // Stops the test on a different length, since the loop indexes both lists with the same i.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].args, expected[i].args);
        EXPECT_EQ(calls[i].texts, expected[i].texts);
    }
    EXPECT_EQ(boxText, L"Text") << "the hook runs while the box is open";
    EXPECT_EQ(sim::CallsNamed("ShowCursor").size(), 1u);
    sim::ClearCalls();
    EXPECT_TRUE(sim::Calls().empty());
}

TEST_F(SimServices, TheVersionQueryReportsThePlatformOrFails) {
    struct Case {
        DWORD platformId;
        bool fails;
        DWORD recordSize;
        BOOL result;
        DWORD reported;
    };
    // The last case asks with a size field of 24 instead of 148 and is refused although the query
    // is not set to fail. On either failure the platform field keeps the 0 it was initialised
    // with.
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, false, 148, TRUE, VER_PLATFORM_WIN32_NT},
        {VER_PLATFORM_WIN32_WINDOWS, false, 148, TRUE, VER_PLATFORM_WIN32_WINDOWS},
        {VER_PLATFORM_WIN32_WINDOWS, true, 148, FALSE, 0},
        {VER_PLATFORM_WIN32_NT, false, 24, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.platformId << (c.fails ? " failing" : "") << " size " << c.recordSize);
        sim::SetPlatformId(c.platformId, c.fails);
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = c.recordSize;
        EXPECT_EQ(plat::GetVersionExA(&info), c.result);
        EXPECT_EQ(info.dwPlatformId, c.reported);
    }
}

TEST_F(SimServices, TheSaverStateTheCursorAndTheWindowsFollowTheCalls) {
    // ShowCursor returns the counter after the change: from 0, two hides give -1 and -2, and the
    // show that follows gives -1.
    for (int expected : {-1, -2}) {
        EXPECT_EQ(plat::ShowCursor(FALSE), expected);
    }
    EXPECT_EQ(plat::ShowCursor(TRUE), -1);
    EXPECT_EQ(sim::CursorCounter(), -1);

    // Neither 0 nor 1, so that the 0 expected next can only come from the call.
    DWORD previous = 7;
    EXPECT_TRUE(plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 1, &previous, 0));
    EXPECT_TRUE(sim::ScreenSaverRunning());
    EXPECT_EQ(previous, 0u) << "the state before the call";
    EXPECT_TRUE(plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 0, &previous, 0));
    EXPECT_FALSE(sim::ScreenSaverRunning());
    EXPECT_EQ(previous, 1u);

    const HWND taskbar = plat::FindWindowA("SHELL_TRAYWND", "");
    EXPECT_EQ(taskbar, sim::TaskbarWindow()) << "class names are not case-sensitive";
    // The title has to fit as well as the class: the empty title found the taskbar, this one finds
    // nothing.
    EXPECT_EQ(plat::FindWindowA("Shell_TrayWnd", "Other"), HWND{});
    plat::SetWindowPos(taskbar, 0, 0, 0, 0, 0, SWP_HIDEWINDOW);
    EXPECT_FALSE(sim::IsVisible(taskbar));
    plat::SetWindowPos(taskbar, 0, 0, 0, 0, 0, SWP_SHOWWINDOW);
    EXPECT_TRUE(sim::IsVisible(taskbar));

    const HWND window = plat::CreateSaverWindow(nullptr, L"Saver");
    plat::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(sim::IsTopmost(window));
    EXPECT_FALSE(sim::IsVisible(window)) << "the z-order alone does not show a window";
    plat::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(sim::IsTopmost(window));
    // No window has this number, so the call must report failure.
    EXPECT_FALSE(plat::SetWindowPos(plat::WindowFromNumber(4711), HWND_TOPMOST, 0, 0, 0, 0, 3));

    EXPECT_TRUE(plat::VerifyScreenSavePwd(window));
    sim::SetVerifyPasswordResult(FALSE);
    EXPECT_FALSE(plat::VerifyScreenSavePwd(window));
}

TEST_F(SimServices, ProcessFactsComeFromTheWorldAndExitProcessEndsOnlyTheSimulatedProcess) {
    EXPECT_EQ(plat::CommandLineArguments(), L"");
    EXPECT_FALSE(plat::AnotherInstanceRunning());
    sim::SetCommandLine(L" /p 1234");
    sim::SetExecutableFolder(L"/opt/saver");
    sim::SetAnotherInstanceRunning(true);
    EXPECT_EQ(plat::CommandLineArguments(), L" /p 1234");
    EXPECT_EQ(plat::ExecutableFolder(), L"/opt/saver");
    EXPECT_TRUE(plat::AnotherInstanceRunning());
    // 1440 twips to the inch at 96 pixels to the inch make 15.
    EXPECT_EQ(plat::TwipsPerPixelX(), 15);
    EXPECT_EQ(plat::TwipsPerPixelY(), 15);
    // The simulated ExitProcess throws instead of ending the test program; the exception carries
    // the exit code, and reaching the line after the call is a failure.
    try {
        plat::ExitProcess(3);
        ADD_FAILURE() << "ExitProcess returned";
    } catch (const sim::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3u);
    }
}
