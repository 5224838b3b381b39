// The saver's files on Linux.
//
// The scene names its files the Windows way: the asset folder "zelvosoftware\quillow\" below the
// executable's folder. On Linux the sprite sheets are installed in a data folder instead (share/quillow),
// so that asset folder stands for the data folder, sub-folders included. The desktop snapshot the scene
// saves and reads back never reaches the disk: a picture of whatever was on screen has no business in a
// file, and the data folder is not writable anyway. Every picture saved through SaveBitmapFile is kept
// here in memory, found, read and deleted by its path like a file, for the life of the process.
#pragma once

#include "platform/soft/SoftSurface.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lnx {

class LinuxFiles {
public:
    LinuxFiles(std::string executableFolder, std::string dataFolder);
    // The files of this program: its own folder, and the data folder found from there.
    static LinuxFiles OfThisProgram();

    // The first folder of these that exists: share/quillow beside the executable (a build folder),
    // ../share/quillow and ../../share/quillow (an install below bin/ or libexec/xscreensaver/), then
    // /usr/share/quillow. The first candidate when none exists.
    static std::string FindDataFolder(const std::string& executableFolder);
    // UTF-8 text as wide characters (what is not UTF-8 becomes U+FFFD).
    static std::wstring Wide(const std::string& text);

    const std::string& ExecutableFolder() const { return m_executableFolder; }
    const std::string& DataFolder() const { return m_dataFolder; }

    // The path of this machine for a path of the scene: UTF-8, '/' for '\\', the asset folder mapped onto
    // the data folder.
    std::string NativePath(const std::wstring& path) const;

    // Saved pictures, kept in memory under their path; saving again replaces.
    void Keep(const std::wstring& path, soft::SoftSurface picture);
    const soft::SoftSurface* Kept(const std::wstring& path) const;
    bool Forget(const std::wstring& path); // false when nothing was kept under that path

    // The bare name of the kept picture or regular file at the path (no wildcards); empty when none.
    std::wstring FindFirstFileName(const std::wstring& path) const;
    // The bytes of a regular file; false when it cannot be read.
    bool Read(const std::wstring& path, std::vector<uint8_t>& bytes) const;

private:
    std::string m_executableFolder;
    std::string m_dataFolder;
    std::map<std::string, soft::SoftSurface> m_kept; // native path -> picture
};

} // namespace lnx
