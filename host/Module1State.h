// What the procedures of Module1, kept in several files by job, share among themselves. Only those files
// include this header; the rest of the program goes through host/Module1.h.
#pragma once

#include "platform/SaverServices.h"

#include <cstdint>
#include <memory>
#include <string>

class Form1;
class SettingsDialog;

namespace Module1 {
namespace State {

extern OSVERSIONINFOA VersionInfo;
// The parent window of the password-change dialog; kept as the switch delivered it, read by nothing else.
extern int32_t PasswordParentHandle;

// The saver window must outlive StartSaver: when its load handler returns, the window stays up and the
// process lives on with it.
extern std::unique_ptr<Form1> SaverWindow;
extern std::unique_ptr<SettingsDialog> SettingsWindow;

// The snapshot file while it may exist; empty once deleted.
extern std::wstring SnapshotPath;

// From the start of the way out until it returns (the password was not given): the password dialog handles
// messages, and a request to end that arrives meanwhile must not start a second way out.
extern bool Ending;
// The session ended while the password dialog was open: the way out ends the program whatever it says.
extern bool SessionEnded;

HWND SaverWindowHandle();
// Gives up the topmost place, so that a message or the password dialog can come above the saver window.
void TakeTopmostState(HWND hSaverWindow);

} // namespace State
} // namespace Module1
