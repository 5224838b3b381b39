// Windows paths on the machine that runs the simulation.
//
// The saver builds its paths the Windows way (backslashes, any letter case) on top of the folder that a
// test hands to sim::SetExecutableFolder. Here every name of such a path is looked up as Windows would:
// without regard to letter case, keeping the name as it is stored. So a file written as "background.bmp"
// over an existing "Background.bmp" keeps the stored name, exactly the case the saver's name test guards.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// ASCII letters only: enough for the names the saver uses, and the same on every machine.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// The native path of a Windows path: separators become '/', and each existing name is matched against the
// folder's entries without regard to case. Names that do not exist are kept as written.
std::filesystem::path NativePath(const std::wstring& windowsPath);

} // namespace sim
