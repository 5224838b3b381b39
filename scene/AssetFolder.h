// Where the saver's pictures lie: a fixed folder below the executable's own folder. The saver also writes
// its desktop snapshot there at every start, so the folder must be writable.
#pragma once

#include <string>

// The asset folder, always ending with a backslash.
std::wstring AssetFolder();

// The failure message of the scene: files missing or the asset folder not writable.
std::wstring MissingFilesMessage();
