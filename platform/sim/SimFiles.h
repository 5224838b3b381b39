// The files of the simulated system are real files of this machine, reached through Windows paths.
//
// The saver builds its paths the Windows way (backslashes, any letter case) on top of the folder a test
// gives to sim::SetExecutableFolder. Each name along such a path is looked up as Windows would: exactly if
// it exists so, else without regard to ASCII letter case, keeping the name as stored. So a file written as
// "background.bmp" over an existing "Background.bmp" replaces it instead of making a second file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class SimFiles {
public:
    // A Windows path as this machine's C library wants it: UTF-8, '/' for '\\'; names are taken as written.
    static std::string NativePath(const std::wstring& windowsPath);
    // The path of this machine for a Windows path (UTF-8, '/' for '\\', names matched as described).
    static std::string Resolve(const std::wstring& windowsPath);

    static bool Read(const std::wstring& path, std::vector<uint8_t>& bytes); // regular files only
    static bool Write(const std::wstring& path, const std::vector<uint8_t>& bytes);
    static bool Delete(const std::wstring& path);
    // The stored name of the first regular file that matches the path's last part, which may hold the
    // wildcards '*' and '?'; letters match in either case. Empty when none matches.
    static std::wstring FindFirstFileName(const std::wstring& path);
};

} // namespace sim
