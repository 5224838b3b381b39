/*
 * Maps the scene's paths to this machine's and answers for them from the pictures in memory or
 * from the disk. Keep, Kept, Forget, FindFirstFileName and Read all pass their path through
 * NativePath, so two spellings that map to one native path name the same entry. The two folders
 * are fixed at construction and steer that mapping.
 */
#include "LinuxFiles.h"

#include "platform/soft/SoftFiles.h"
#include "platform/soft/SoftText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace lnx {

namespace {

const char kWindowsAssetFolder[] = "/zelvosoftware/quillow/";

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutableFolderPath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    // readlink writes no terminating zero, so the length it returned bounds the text.
    const std::string full(path, static_cast<size_t>(length));
    const size_t slash = full.find_last_of('/');
    // For a program directly in the root, substr(0, 0) would give an empty folder.
    return slash == 0 ? "/" : full.substr(0, slash);
}

} // namespace

LinuxFiles LinuxFiles::OfThisProgram() {
    const std::string executableFolder = ExecutableFolderPath();
    return LinuxFiles(executableFolder, FindDataFolder(executableFolder));
}

LinuxFiles::LinuxFiles(std::string executableFolder, std::string dataFolder)
    : m_executableFolder(std::move(executableFolder)), m_dataFolder(std::move(dataFolder)) {}

std::string LinuxFiles::FindDataFolder(const std::string& executableFolder) {
    const std::string candidates[] = {executableFolder + "/share/quillow",
                                      executableFolder + "/../share/quillow",
                                      executableFolder + "/../../share/quillow", "/usr/share/quillow"};
    for (const std::string& candidate : candidates)
        if (IsFolder(candidate))
            return candidate;
    return candidates[0];
}

std::wstring LinuxFiles::Wide(const std::string& text) {
    return soft::WideFromUtf8(text);
}

std::string LinuxFiles::NativePath(const std::wstring& path) const {
    const std::string native = soft::NativePath(path);
    const std::string assets = m_executableFolder + kWindowsAssetFolder;
    // With the program in /opt/q and data in /usr/share/quillow,
    // /opt/q/zelvosoftware/quillow/a/b.bmp becomes /usr/share/quillow/a/b.bmp. The comparison is
    // case-sensitive.
    if (native.compare(0, assets.size(), assets) == 0)
        return m_dataFolder + "/" + native.substr(assets.size());
    return native;
}

void LinuxFiles::Keep(const std::wstring& path, soft::SoftSurface picture) {
    const std::string key = NativePath(path);
    // emplace leaves an existing entry untouched, so the old picture must go first.
    m_kept.erase(key);
    m_kept.emplace(key, std::move(picture));
}

// The pointer stays valid until the same path is kept again or forgotten, or this object ends.
const soft::SoftSurface* LinuxFiles::Kept(const std::wstring& path) const {
    const auto it = m_kept.find(NativePath(path));
    return it == m_kept.end() ? nullptr : &it->second;
}

bool LinuxFiles::Forget(const std::wstring& path) {
    return m_kept.erase(NativePath(path)) > 0;
}

std::wstring LinuxFiles::FindFirstFileName(const std::wstring& path) const {
    const std::string native = NativePath(path);
    // A kept picture has no file behind it, so the map is asked before the disk.
    if (m_kept.count(native) == 0 && !soft::SoftFiles::IsRegularFile(native))
        return std::wstring();
    const size_t slash = native.find_last_of('/');
    return Wide(slash == std::string::npos ? native : native.substr(slash + 1));
}

// Reads the disk only; a kept picture is reached through Kept.
bool LinuxFiles::Read(const std::wstring& path, std::vector<uint8_t>& bytes) const {
    return soft::SoftFiles::Read(NativePath(path), bytes);
}

} // namespace lnx
