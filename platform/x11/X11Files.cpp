/*
 * Turns the scene's Windows-style paths into native ones and looks files up in two places,
 * pictures held in memory and regular files on disk. The map of kept pictures is keyed by the
 * result of NativePath, so different spellings that map to one native path mean the same picture.
 * Read goes to the disk alone and does not see kept pictures.
 */
#include "X11Files.h"

#include "platform/soft/SoftFiles.h"
#include "platform/soft/SoftText.h"

#include <sys/stat.h>

namespace x11 {

namespace {

const char kWindowsAssetFolder[] = "/zelvosoftware/quillow/";

bool IsFolder(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

X11Files::X11Files(std::string executableFolder, std::string dataFolder)
    : m_executableFolder(std::move(executableFolder)), m_dataFolder(std::move(dataFolder)) {}

std::string X11Files::FindDataFolder(const std::string& executableFolder) {
    const std::string candidates[] = {executableFolder + "/share/quillow",
                                      executableFolder + "/../share/quillow",
                                      executableFolder + "/../../share/quillow", "/usr/share/quillow"};
    for (const std::string& candidate : candidates)
        if (IsFolder(candidate))
            return candidate;
    return candidates[0];
}

std::wstring X11Files::Wide(const std::string& text) {
    return soft::WideFromUtf8(text);
}

std::string X11Files::NativePath(const std::wstring& path) const {
    const std::string native = soft::NativePath(path);
    // With the executable in /opt/q and the data in /usr/share/quillow, /opt/q +
    // kWindowsAssetFolder + "a/b.bmp" becomes /usr/share/quillow/a/b.bmp. The constant's closing
    // slash keeps folders whose names merely begin alike from matching.
    const std::string assets = m_executableFolder + kWindowsAssetFolder;
    if (native.compare(0, assets.size(), assets) == 0)
        return m_dataFolder + "/" + native.substr(assets.size());
    return native;
}

void X11Files::Keep(const std::wstring& path, soft::SoftSurface picture) {
    const std::string key = NativePath(path);
    // emplace leaves an existing entry as it is, so the old picture must go first. A pointer Kept
    // gave out for this path ends here.
    m_kept.erase(key);
    m_kept.emplace(key, std::move(picture));
}

const soft::SoftSurface* X11Files::Kept(const std::wstring& path) const {
    const auto it = m_kept.find(NativePath(path));
    return it == m_kept.end() ? nullptr : &it->second;
}

bool X11Files::Forget(const std::wstring& path) {
    return m_kept.erase(NativePath(path)) > 0;
}

std::wstring X11Files::FindFirstFileName(const std::wstring& path) const {
    const std::string native = NativePath(path);
    if (m_kept.count(native) == 0 && !soft::SoftFiles::IsRegularFile(native))
        return std::wstring();
    const size_t slash = native.find_last_of('/');
    return Wide(slash == std::string::npos ? native : native.substr(slash + 1));
}

bool X11Files::Read(const std::wstring& path, std::vector<uint8_t>& bytes) const {
    return soft::SoftFiles::Read(NativePath(path), bytes);
}

} // namespace x11
