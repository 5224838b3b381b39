// The entry point and its modes: the switch decides between the saver, its preview, its settings and the
// password change. The module's other jobs each have a file: Module1Registry.cpp (the system's version and
// registry values), Module1Session.cpp (what a running saver changes and how it is undone), Module1Exit.cpp
// (every way out), Module1Preview.cpp (the preview in the settings page).
#include "host/Module1.h"

#include "host/CommandLineSwitch.h"
#include "host/NumberText.h"
#include "host/SettingsDialog.h"
#include "host/SettingsStore.h"
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"
#include "scene/Form1.h"
#include "scene/SaverHost.h"

#include <memory>

namespace Module1 {

ModuleState State;

using CommandLineSwitch::SwitchOf;
using CommandLineSwitch::TextAfter;

namespace {

constexpr uint32_t kHkeyCurrentUser = 0x80000001;

// The handle follows the two letters of the switch and one separator; a handle that names no window gives
// a dialog without an owner.
void ShowSettingsDialog(const std::wstring& commandLine, const SaverSettings& saved) {
    HWND hOwner = plat::WindowFromNumber(NumberText::ReadWindowNumber(TextAfter(commandLine, 3)));
    State.SettingsWindow = std::make_unique<SettingsDialog>(saved);
    State.SettingsWindow->ShowModal(plat::IsWindow(hOwner) ? hOwner : nullptr);
}

void ChangePassword(const std::wstring& commandLine) {
    State.PasswordParentHandle = NumberText::ReadWindowNumber(TextAfter(commandLine, 2));
    plat::PwdChangePasswordA("SCRSAVE", plat::WindowFromNumber(State.PasswordParentHandle), 0, 0);
}

void RunSaver(bool anotherInstanceRunning, const SaverSettings& settings) {
    if (anotherInstanceRunning) {
        plat::ExitProcess(0);
    }
    StartSaver(settings);
}

} // namespace

void Main() {
    DetectWindowsVersion();
    std::string option =
        ReadRegistryString(kHkeyCurrentUser, "Control Panel\\Desktop", "ScreenSaveUsePassword");
    State.PasswordEnabled = NumberText::RoundToInt16(NumberText::Val(option));

    std::wstring commandLine = plat::CommandLineArguments();
    // Asked in every mode, so that this process claims the instance name whatever it was started for.
    bool anotherInstanceRunning = plat::AnotherInstanceRunning();

    std::wstring sw = SwitchOf(commandLine);
    if (sw == L"/A") {
        // The password change has no use for the settings and leaves the registry alone.
        ChangePassword(commandLine);
        return;
    }
    // The saver, its preview and its settings all start from what the user saved.
    const SaverSettings saved = SettingsStore::Read();
    if (sw == L"/C") {
        ShowSettingsDialog(commandLine, saved);
    } else if (sw == L"" || sw == L"/S") {
        RunSaver(anotherInstanceRunning, saved);
    } else if (sw == L"/P") {
        RunPreview(saved);
    } else {
        RunSaver(anotherInstanceRunning, saved);
    }
}

void StartSaver(const SaverSettings& settings) {
    HideCursorFully();
    State.SaverWindow = std::make_unique<Form1>(Host(), settings);
    State.SaverWindow->Load();
    State.SaverWindow->Show();
}

INT_PTR OpenWebPage(const std::string& sAddress) {
    return plat::ShellExecuteA(nullptr, nullptr, sAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

Form1* SaverForm() {
    return State.SaverWindow.get();
}

HWND SaverWindowHandle() {
    return State.SaverWindow ? State.SaverWindow->hWnd() : nullptr;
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
    return State.SettingsWindow.get();
}

void ResetForTests() {
    State = ModuleState{};
}

} // namespace Module1
