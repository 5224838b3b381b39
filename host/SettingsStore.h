// The user's saved settings: HKEY_CURRENT_USER\Software\Zelvo Software\Quillow Screen Saver, one REG_DWORD a
// setting, named as the settings table says (Monitors: 0 each, 1 main, 2 span).
#pragma once

#include "scene/SaverSettings.h"

namespace SettingsStore {

// The key below HKEY_CURRENT_USER.
extern const char kKeyPath[];

// The saved settings. A missing key or value gives that setting's default, and so does a value of another
// type, out of range or unreadable; nothing is reported.
SaverSettings Read();

// Stores every setting, creating the key where it is missing. False when the key cannot be created or a
// value cannot be written.
bool Write(const SaverSettings& settings);

} // namespace SettingsStore
