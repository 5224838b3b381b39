// Where the saver's pictures lie: a fixed folder below the executable's own folder. The saver also writes
// its desktop snapshot there at every start, so the folder must be writable.
#pragma once

#include <string>

// The asset folder, always ending with a backslash.
std::wstring AssetFolder();

// Whether a name the file system reports is the given file name. Windows file systems keep a name's letter
// case as first written but find it in any case, so an older "Background.bmp" keeps its name when the
// saver writes "background.bmp" over it: names are compared as the file system compares them, without
// regard to letter case (of ASCII letters, which are all the saver's own names hold).
bool SameFileName(const std::wstring& sReported, const std::wstring& sName);

// The failure message of the scene: files missing or the asset folder not writable.
std::wstring MissingFilesMessage();
