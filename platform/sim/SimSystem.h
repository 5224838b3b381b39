// The process and the system settings the saver sees: its command line and folder, the system version,
// the cursor's display counter, the screen-saver state, the password check, message boxes, the bitmap
// resources of the executable, the files it wrote, the record of every screen-saver service called, and
// what the process left behind when it ended.
#pragma once

#include "Sim.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class SimSystem {
public:
    SimSystem();

    void Record(const std::string& name, std::vector<intptr_t> args, std::vector<std::wstring> texts = {});
    const std::vector<Call>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    int RegistryCallCount() const { return m_registryCalls; }
    void CountRegistryCall() { ++m_registryCalls; }

    BOOL GetVersion(OSVERSIONINFOA* info) const;
    void SetPlatformId(DWORD platformId, bool versionCallFails);

    int ShowCursor(BOOL show) { return m_cursorCounter += show ? 1 : -1; }
    int CursorCounter() const { return m_cursorCounter; }

    bool screenSaverRunning = false;
    BOOL verifyPasswordResult = TRUE;
    std::function<void(const std::wstring&)> messageBoxHook;
    std::function<void()> passwordDialogHook;
    std::wstring commandLine;
    std::wstring executableFolder;
    bool anotherInstanceRunning = false;
    std::map<int, std::wstring> bitmapResources; // resource id -> BMP file
    std::function<void(const std::wstring&)> fileReadHook;
    std::optional<ProcessEnd> processEnd;

    // Files the program wrote, as paths of this machine, so that its end can tell which it left behind.
    void NoteWrittenFile(const std::string& path);
    const std::vector<std::string>& WrittenFiles() const { return m_writtenFiles; }

private:
    std::vector<Call> m_calls;
    std::vector<std::string> m_writtenFiles;
    int m_registryCalls = 0;
    DWORD m_platformId = VER_PLATFORM_WIN32_NT;
    bool m_versionCallFails = false;
    int m_cursorCounter = 0;
};

} // namespace sim
