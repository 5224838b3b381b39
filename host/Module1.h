// The saver host: the entry point that reads how the saver may be left and dispatches on the screen-saver
// switches, the saver session (what a running saver changes in the system, and how that is undone), the
// exit routine every way out of the saver runs through, the settings dialog, the preview and the web-page
// call of the about dialog. Its procedures are kept in several files by job and share one state.
#pragma once

#include "platform/Drawing.h"
#include "platform/SaverServices.h"
#include "scene/SaverSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class Form1;
class SaverHost;
class SettingsDialog;

namespace Module1 {

// Everything the module keeps between its procedures. The first five are set at start-up and by the ways
// out and read by them; the rest is the module's own bookkeeping.
struct ModuleState {
    // Not zero when the system's screen-saver password option is on.
    int16_t PasswordEnabled = 0;
    // dwPlatformId of the running system; 2 (NT) checks screen-saver passwords itself, any other value does
    // not.
    DWORD PlatformId = 0;
    // The primary taskbar window, hidden while the saver runs and shown again when it ends.
    HWND TaskbarHandle = nullptr;
    // Counted mouse movements in the current run (32 bits, so that no run can overflow it).
    int32_t MoveCount = 0;
    // Time of day, whole seconds, of the current run's first counted movement; 0 while no run has started.
    int32_t MoveStartTime = 0;

    OSVERSIONINFOA VersionInfo = {};
    // The parent window of the password-change dialog, as the switch delivered it.
    int32_t PasswordParentHandle = 0;
    // The saver window must outlive StartSaver: when its load handler returns, the window stays up and the
    // process lives on with it.
    std::unique_ptr<Form1> SaverWindow;
    std::unique_ptr<SettingsDialog> SettingsWindow;
    // The snapshot file while it may exist; empty once deleted.
    std::wstring SnapshotPath;
    // From the start of the way out until it returns (the password was not given): the password dialog
    // handles messages, and a request to end that arrives meanwhile must not start a second way out.
    bool Ending = false;
    // The session ended while the password dialog was open: the way out ends the program whatever it says.
    bool SessionEnded = false;
};

extern ModuleState State;

// The entry point: reads the password option, the platform and the saved settings, then runs the mode the
// switch asks for.
void Main();
void DetectWindowsVersion();
// The value as text; empty when the root key is not a predefined one or anything fails.
std::string ReadRegistryString(uint32_t lRootKey, const std::string& sKeyPath, const std::string& sValueName);
// Hides the cursor and loads the saver window with the settings; it runs until the saver ends.
void StartSaver(const SaverSettings& settings);
// One mouse movement that passed the saver window's filter; the fifth of a run ends the saver.
void CountMouseMove();
// Ends the program, after the password check where the saver must run it; returns only when the check was
// not passed, with the saver running on. Runs once at a time: called again before it has returned (from
// inside the password dialog, which handles messages) it does nothing.
void EndSaver();
// The user's session ends: nobody can stop that, so the saver gives everything back and ends without
// asking for the password. Inside a password check already open, it gives everything back at once and
// that way out then ends the program whatever the check says.
void EndSession();
// Shows the failure message above the saver window, then runs EndSaver.
void ShowFatalError(const std::wstring& sErrorText);
// Opens the address in the user's default program; ShellExecuteA's result, unchanged.
INT_PTR OpenWebPage(const std::string& sAddress);
// Animates the saver in miniature, with the settings, in the window named on the command line until that
// window is gone, then ends the program. Where the scene cannot start it paints the still preview picture.
[[noreturn]] void RunPreview(const SaverSettings& settings);
// True when the saver itself must run the password check: the option is on and the system is not NT.
bool PasswordOptionApplies();

// The saver window once StartSaver has created it, else nullptr. It stays alive after it is unloaded: the
// exit routine may be called from inside it.
Form1* SaverForm();
// Its window, else 0.
HWND SaverWindowHandle();
// What the saver window asks of the host: these procedures, for a window of its own making.
SaverHost& Host();
// The settings dialog once the settings request has shown it, else nullptr.
SettingsDialog* SettingsForm();

// ---- The saver session. Set up and undone side by side, so that every way out undoes all of it. ----

// Hides the cursor: its display counter goes below -5, outweighing whatever another program added.
void HideCursorFully();
// Shows the cursor: its display counter goes above 5.
void ShowCursorFully();
// Where the password option applies, tells the system that a saver runs and makes the saver window
// topmost; in every case hides every taskbar (the primary one, and the one of each further display).
void EnterSaverSession(HWND hSaverWindow);
// Undoes EnterSaverSession: where the password option applies, clears the saver state and the topmost
// state; in every case shows every taskbar again.
void LeaveSaverSession(HWND hSaverWindow);
// Hides every taskbar again, those of monitors added since the saver started included.
void HideEveryTaskbar();
// Gives up the topmost place, so that a message or the password dialog can come above the saver window.
void TakeTopmostState(HWND hSaverWindow);
// The desktop snapshot file, once the set-up has chosen its path and before it writes it: a picture of the
// user's screen, so every way out deletes it, those that end the process at once included.
void RememberSnapshotFile(const std::wstring& sPath);
// Deletes the remembered snapshot file, if any, and forgets it.
void DeleteSnapshotFile();

// The last resort of a program that ends unexpectedly (an exception nobody handled, a crash): gives the user
// the cursor, the system's saver state and every taskbar back, and deletes the snapshot file, whatever the
// saver had done.
void RestoreDesktop();

// Puts the module's state back to its start and drops the windows, so that one process can run Main
// again. For tests.
void ResetForTests();

} // namespace Module1
