#include "SimSystem.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace sim {

namespace {

// The sizes GetVersionExA accepts: OSVERSIONINFOA and OSVERSIONINFOEXA.
const DWORD kVersionInfoSize = 148;
const DWORD kVersionInfoExSize = 156;

} // namespace

SimSystem::SimSystem() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error)
        executableFolder = folder.wstring();
}

void SimSystem::Record(const std::string& name, std::vector<intptr_t> args, std::vector<std::wstring> texts) {
    m_calls.push_back(Call{name, std::move(args), std::move(texts)});
}

void SimSystem::NoteWrittenFile(const std::string& path) {
    if (std::find(m_writtenFiles.begin(), m_writtenFiles.end(), path) == m_writtenFiles.end())
        m_writtenFiles.push_back(path);
}

BOOL SimSystem::GetVersion(OSVERSIONINFOA* info) const {
    // A failing call leaves the record as the caller filled it.
    if (!info || m_versionCallFails ||
        (info->dwOSVersionInfoSize != kVersionInfoSize && info->dwOSVersionInfoSize != kVersionInfoExSize))
        return FALSE;
    const bool nt = m_platformId == VER_PLATFORM_WIN32_NT;
    // What a program without a compatibility manifest is told: Windows 8, or Windows 98 SE.
    info->dwMajorVersion = nt ? 6 : 4;
    info->dwMinorVersion = nt ? 2 : 10;
    info->dwBuildNumber = nt ? 9200 : 0x040A08AE;
    info->dwPlatformId = m_platformId;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}

void SimSystem::SetPlatformId(DWORD platformId, bool versionCallFails) {
    m_platformId = platformId;
    m_versionCallFails = versionCallFails;
}

} // namespace sim
