// The display power notices the saver window asks the system for, and what one of them says. The state
// of the displays that show this process's own session comes first: in a remote session, or while the
// console is off and the session is shown elsewhere, it is not the console's. Where the system has no
// session state (before Windows 8), the console's stands in.
#pragma once

#include <windows.h>

namespace plat {

// GUID_SESSION_DISPLAY_STATUS and GUID_CONSOLE_DISPLAY_STATE, in the order they are asked for.
extern const GUID kSessionDisplayStatus;
extern const GUID kConsoleDisplayState;

// The message parameters of WM_POWERBROADCAST. True when they report one of the two display states, with
// on telling whether any display is on (dimmed counts as on); false for anything else.
bool ReadDisplayPowerNotice(WPARAM wParam, LPARAM lParam, bool& on);

} // namespace plat
