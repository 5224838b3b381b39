#include "host/Module1.h"

#include "host/NumberText.h"
#include "host/PreviewRunner.h"
#include "host/PuzzleForm.h"
#include "host/SettingsDialog.h"
#include "host/SettingsStore.h"
#include "platform/BorrowedDC.h"
#include "scene/AsciiUpper.h"
#include "scene/Form1.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace Module1 {

int16_t PasswordEnabled = 0;
DWORD PlatformId = 0;
HWND TaskbarHandle = nullptr;
int32_t MoveCount = 0;
int32_t MoveStartTime = 0;

namespace {

constexpr uint32_t kHkeyClassesRoot = 0x80000000;
constexpr uint32_t kHkeyCurrentUser = 0x80000001;
constexpr uint32_t kHkeyDynData = 0x80000006;
constexpr DWORD kRegistryBufferSize = 255;
constexpr int kPreviewCopyWidth = 160;
constexpr int kPreviewCopyHeight = 120;
constexpr int kPreviewPumps = 200;
constexpr double kSecondsPerDay = 86400;
const wchar_t kAppTitle[] = L"Quillow Screen Saver";

OSVERSIONINFOA VersionInfo = {};
// The parent window of the password-change dialog; kept as the switch delivered it, read by nothing else.
int32_t PasswordParentHandle = 0;

// The saver window must outlive StartSaver: when its load handler returns, the window stays up and the
// process lives on with it.
std::unique_ptr<Form1> SaverWindow;
std::unique_ptr<SettingsDialog> SettingsWindow;

// The snapshot file while it may exist; empty once deleted.
std::wstring SnapshotPath;

// From the start of the way out until it returns (the password was not given): the password dialog handles
// messages, and a request to end that arrives meanwhile must not start a second way out.
bool Ending = false;
// The session ended while the password dialog was open: the way out ends the program whatever it says.
bool SessionEnded = false;

HWND SaverWindowHandle() {
    return SaverWindow ? SaverWindow->hWnd() : nullptr;
}

void TakeTopmostState(HWND hSaverWindow) {
    plat::SetWindowPos(hSaverWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SetSaverState(UINT running) {
    DWORD zero = 0;
    plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, running, &zero, 0);
}

// The primary taskbar first, exactly as a single display has it; then those of the further displays, which
// are collected before any is changed, so that a change of z-order cannot disturb the enumeration.
void SetEveryTaskbar(UINT showOrHide) {
    TaskbarHandle = plat::FindWindowA("Shell_traywnd", "");
    plat::SetWindowPos(TaskbarHandle, nullptr, 0, 0, 0, 0, showOrHide);
    std::vector<HWND> secondary;
    for (HWND hWnd = plat::FindWindowExA(nullptr, nullptr, "Shell_SecondaryTrayWnd", nullptr);
         hWnd && std::find(secondary.begin(), secondary.end(), hWnd) == secondary.end();
         hWnd = plat::FindWindowExA(nullptr, hWnd, "Shell_SecondaryTrayWnd", nullptr)) {
        secondary.push_back(hWnd);
    }
    for (HWND hWnd : secondary) {
        plat::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, showOrHide);
    }
}

std::wstring TrimBlanks(const std::wstring& text) {
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        return L"";
    }
    size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

// Only the letters of the four switches matter, and they are ASCII.
std::wstring SwitchOf(const std::wstring& commandLine) {
    return AsciiUpper(TrimBlanks(commandLine)).substr(0, 2);
}

// The command line as received, less its first count characters.
std::wstring TextAfter(const std::wstring& commandLine, size_t count) {
    return commandLine.size() > count ? commandLine.substr(count) : L"";
}

std::string FormatAtLeastThreeDigits(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03lu", static_cast<unsigned long>(value));
    return text;
}

std::string RegistryValueText(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_DWORD) {
        DWORD value = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                      (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
        return FormatAtLeastThreeDigits(value);
    }
    // A string's byte count includes its terminating zero; every other type loses its last byte alike.
    DWORD length = size > 0 ? size - 1 : 0;
    return std::string(reinterpret_cast<const char*>(data), length);
}

// The handle follows the two letters of the switch and one separator; a handle that names no window gives
// a dialog without an owner.
void ShowSettingsDialog(const std::wstring& commandLine) {
    const SaverSettings saved = ActiveSettings();
    HWND hOwner = plat::WindowFromNumber(NumberText::ReadWindowNumber(TextAfter(commandLine, 3)));
    SettingsWindow = std::make_unique<SettingsDialog>(saved);
    SettingsWindow->ShowModal(plat::IsWindow(hOwner) ? hOwner : nullptr);
}

void ChangePassword(const std::wstring& commandLine) {
    PasswordParentHandle = NumberText::ReadWindowNumber(TextAfter(commandLine, 2));
    plat::PwdChangePasswordA("SCRSAVE", plat::WindowFromNumber(PasswordParentHandle), 0, 0);
}

void RunSaver(bool anotherInstanceRunning) {
    if (anotherInstanceRunning) {
        plat::ExitProcess(0);
    }
    StartSaver();
}

// Marks the way out as running for as long as it runs, however it is left.
class WayOutRunning {
public:
    WayOutRunning() { Ending = true; }
    ~WayOutRunning() {
        Ending = false;
        SessionEnded = false;
    }
    WayOutRunning(const WayOutRunning&) = delete;
    WayOutRunning& operator=(const WayOutRunning&) = delete;
};

bool PasswordGiven() {
    BOOL passed = plat::VerifyScreenSavePwd(SaverWindowHandle());
    return (passed & 0xFFFF) != 0 || SessionEnded;
}

// Everything the saver changed goes back, then the program ends.
[[noreturn]] void LeaveAndExit() {
    LeaveSaverSession(SaverWindowHandle());
    // Now, not in a destructor: the process ends below at once, without unwinding.
    DeleteSnapshotFile();
    // The object stays: the call stack may still be inside one of its handlers.
    if (SaverWindow) {
        SaverWindow->Unload();
    }
    plat::ExitProcess(0);
}

void PumpEvents(int times) {
    for (int i = 0; i < times; ++i) {
        plat::DoEvents();
    }
}

void PaintPreview(HWND hWnd, HDC hPictureDC) {
    BorrowedDC window(hWnd);
    if (window.Handle()) {
        plat::BitBlt(window.Handle(), 0, 0, kPreviewCopyWidth, kPreviewCopyHeight, hPictureDC, 0, 0, SRCCOPY);
        // The window belongs to another process. Some systems queue drawing into such a window and drop the
        // queue when the process ends at once, as this one does; reading a pixel back waits for the copy.
        plat::GetPixel(window.Handle(), 0, 0);
    }
}

// The saver in miniature, moving, with the saved settings, until the window is gone. False when the scene
// cannot start.
bool AnimatePreview(HWND hWnd) {
    PreviewRunner runner(hWnd);
    if (!runner.Start()) {
        return false;
    }
    runner.Run();
    return true;
}

} // namespace

void Main() {
    DetectWindowsVersion();
    std::string option =
        ReadRegistryString(kHkeyCurrentUser, "Control Panel\\Desktop", "ScreenSaveUsePassword");
    PasswordEnabled = NumberText::RoundToInt16(NumberText::Val(option));

    std::wstring commandLine = plat::CommandLineArguments();
    // Asked in every mode, so that this process claims the instance name whatever it was started for.
    bool anotherInstanceRunning = plat::AnotherInstanceRunning();

    std::wstring sw = SwitchOf(commandLine);
    // The saver, its preview and its settings all start from what the user saved. Where nothing is saved
    // the settings stay as the host set them: the defaults, or the Linux program's options.
    SaverSettings saved;
    if (sw != L"/A" && SettingsStore::ReadSaved(saved))
        SetActiveSettings(saved);
    if (sw == L"/C") {
        ShowSettingsDialog(commandLine);
    } else if (sw == L"/A") {
        ChangePassword(commandLine);
    } else if (sw == L"" || sw == L"/S") {
        RunSaver(anotherInstanceRunning);
    } else if (sw == L"/P") {
        RunPreview();
    } else {
        RunSaver(anotherInstanceRunning);
    }
}

void DetectWindowsVersion() {
    static_assert(sizeof(OSVERSIONINFOA) == 148, "the record the version query fills");
    VersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    plat::GetVersionExA(&VersionInfo);
    PlatformId = VersionInfo.dwPlatformId;
}

std::string ReadRegistryString(uint32_t lRootKey, const std::string& sKeyPath,
                               const std::string& sValueName) {
    if (lRootKey < kHkeyClassesRoot || lRootKey > kHkeyDynData) {
        return "";
    }
    HKEY hRoot = (HKEY)(ULONG_PTR)(LONG)lRootKey;
    HKEY hKey = nullptr;
    if (plat::RegOpenKeyExA(hRoot, sKeyPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
        return "";
    }
    BYTE buffer[kRegistryBufferSize] = {};
    DWORD size = kRegistryBufferSize;
    DWORD type = 0;
    std::string result;
    if (plat::RegQueryValueExA(hKey, sValueName.c_str(), nullptr, &type, buffer, &size) == ERROR_SUCCESS &&
        size <= kRegistryBufferSize) {
        result = RegistryValueText(type, buffer, size);
    }
    plat::RegCloseKey(hKey);
    return result;
}

void StartSaver() {
    HideCursorFully();
    SaverWindow = std::make_unique<Form1>(Host());
    SaverWindow->Load();
    SaverWindow->Show();
}

void CountMouseMove() {
    MoveCount += 1;
    if (MoveCount == 5) {
        EndSaver();
        return;
    }
    if (MoveStartTime == 0) {
        MoveStartTime = NumberText::RoundToInt32(plat::TimeOfDaySeconds());
        return;
    }
    double elapsed = plat::TimeOfDaySeconds() - MoveStartTime;
    // The clock is the time of day. A start more than half a day ahead lies before the last midnight, so the
    // run is measured across it instead of never expiring.
    if (elapsed < -kSecondsPerDay / 2) {
        elapsed += kSecondsPerDay;
    }
    if (elapsed > 2) {
        MoveStartTime = 0;
        MoveCount = 0;
    }
}

void EndSaver() {
    if (Ending) {
        return;
    }
    WayOutRunning running;
    ShowCursorFully();
    if (PasswordOptionApplies() && !PasswordGiven()) {
        HideCursorFully();
        if (SaverWindow) {
            SaverWindow->Show();
        }
        return;
    }
    LeaveAndExit();
}

void EndSession() {
    if (Ending) {
        // Inside the password dialog. Once this returns the system may end the process at any moment, so
        // everything goes back now; the dialog's answer no longer matters.
        SessionEnded = true;
        LeaveSaverSession(SaverWindowHandle());
        DeleteSnapshotFile();
        return;
    }
    WayOutRunning running;
    ShowCursorFully();
    LeaveAndExit();
}

// The cursor has a display counter: it shows while the counter is not negative. Counting far past zero in
// either direction outweighs whatever another program added or took.
void HideCursorFully() {
    while (plat::ShowCursor(FALSE) >= -5) {
    }
}

void ShowCursorFully() {
    while (plat::ShowCursor(TRUE) <= 5) {
    }
}

void EnterSaverSession(HWND hSaverWindow) {
    if (PasswordOptionApplies()) {
        SetSaverState(1);
        plat::SetWindowPos(hSaverWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetEveryTaskbar(SWP_HIDEWINDOW);
}

void HideEveryTaskbar() {
    SetEveryTaskbar(SWP_HIDEWINDOW);
}

void LeaveSaverSession(HWND hSaverWindow) {
    if (PasswordOptionApplies()) {
        SetSaverState(0);
        TakeTopmostState(hSaverWindow);
    }
    SetEveryTaskbar(SWP_SHOWWINDOW);
}

void RememberSnapshotFile(const std::wstring& sPath) {
    SnapshotPath = sPath;
}

void DeleteSnapshotFile() {
    if (!SnapshotPath.empty()) {
        plat::DeleteFileW(SnapshotPath);
        SnapshotPath.clear();
    }
}

void RestoreDesktop() {
    ShowCursorFully();
    LeaveSaverSession(SaverWindowHandle());
    DeleteSnapshotFile();
}

void ShowFatalError(const std::wstring& sErrorText) {
    TakeTopmostState(SaverWindowHandle());
    ShowCursorFully();
    // Owned by the saver window, the message stays above it, and the saver's own input cannot end the
    // program while the message is still unread.
    plat::MessageBoxW(SaverWindowHandle(), sErrorText, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    EndSaver();
}

INT_PTR OpenWebPage(const std::string& sAddress) {
    return plat::ShellExecuteA(nullptr, nullptr, sAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void RunPreview() {
    // The handle follows the two letters of the switch and one separator. A handle that names no window,
    // 0 and a switch alone included, paints nothing: the screen's device context is no place for it.
    int32_t handle = NumberText::ReadWindowNumber(TextAfter(plat::CommandLineArguments(), 3));
    HWND hWnd = plat::WindowFromNumber(handle);
    if (plat::IsWindow(hWnd) && AnimatePreview(hWnd)) {
        plat::ExitProcess(0);
    }
    // Where the scene cannot start, the still picture stands in for it.
    PuzzleForm puzzleForm;
    PumpEvents(kPreviewPumps);
    if (plat::IsWindow(hWnd)) {
        PaintPreview(hWnd, puzzleForm.Picture1());
    }
    PumpEvents(kPreviewPumps);
    plat::ExitProcess(0);
}

bool PasswordOptionApplies() {
    return PasswordEnabled != 0 && PlatformId != VER_PLATFORM_WIN32_NT;
}

Form1* SaverForm() {
    return SaverWindow.get();
}

namespace {

// The saver window's duties, carried out by the procedures of this module.
class ModuleHost final : public SaverHost {
public:
    void RememberSnapshotFile(const std::wstring& path) override { Module1::RememberSnapshotFile(path); }
    void DeleteSnapshotFile() override { Module1::DeleteSnapshotFile(); }
    void EnterSaverSession(HWND hSaverWindow) override { Module1::EnterSaverSession(hSaverWindow); }
    void HideEveryTaskbar() override { Module1::HideEveryTaskbar(); }
    void CountMouseMove() override { Module1::CountMouseMove(); }
    void EndSaver() override { Module1::EndSaver(); }
    void EndSession() override { Module1::EndSession(); }
    void ShowFatalError(const std::wstring& text) override { Module1::ShowFatalError(text); }
};

} // namespace

SaverHost& Host() {
    static ModuleHost host;
    return host;
}

SettingsDialog* SettingsForm() {
    return SettingsWindow.get();
}

void ResetForTests() {
    PasswordEnabled = 0;
    PlatformId = 0;
    TaskbarHandle = nullptr;
    MoveCount = 0;
    MoveStartTime = 0;
    VersionInfo = {};
    PasswordParentHandle = 0;
    SnapshotPath.clear();
    Ending = false;
    SessionEnded = false;
    SaverWindow.reset();
    SettingsWindow.reset();
    SetActiveSettings(SaverSettings{});
}

} // namespace Module1
