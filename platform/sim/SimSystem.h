// The process and the system settings the saver sees: its command line and folder, the system version,
// the cursor's display counter, the screen-saver state, the password check, message boxes, the bitmap
// resources of the executable, and the record of every screen-saver service called.
#pragma once

#include "Sim.h"

#include <functional>
#include <map>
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
    std::wstring commandLine;
    std::wstring executableFolder;
    bool anotherInstanceRunning = false;
    std::map<int, std::wstring> bitmapResources; // resource id -> BMP file

private:
    std::vector<Call> m_calls;
    int m_registryCalls = 0;
    DWORD m_platformId = VER_PLATFORM_WIN32_NT;
    bool m_versionCallFails = false;
    int m_cursorCounter = 0;
};

} // namespace sim
