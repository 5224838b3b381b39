#include "host/SettingsStore.h"

#include "platform/Platform.h"

namespace SettingsStore {

const char kKeyPath[] = "Software\\Zelvo Software\\Quillow Screen Saver";

// ---- Reading ----------------------------------------------------------------------------------------------

SaverSettings Read() {
    return SaverSettings{};
}

// ---- Writing ----------------------------------------------------------------------------------------------

namespace {

bool WriteDword(HKEY hKey, const char* name, DWORD value) {
    const BYTE data[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return plat::RegSetValueExA(hKey, name, 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
}

} // namespace

bool Write(const SaverSettings& settings) {
    HKEY hKey = nullptr;
    if (plat::RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &hKey, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Every value is tried, so that one that cannot be written does not keep the others from being saved.
    bool written = WriteDword(hKey, "Monitors", static_cast<DWORD>(settings.Monitors));
    written = WriteDword(hKey, "Clovers", static_cast<DWORD>(settings.Clovers)) && written;
    written = WriteDword(hKey, "Speed", static_cast<DWORD>(settings.Speed)) && written;
    written = WriteDword(hKey, "FigureSeconds", static_cast<DWORD>(settings.FigureSeconds)) && written;
    plat::RegCloseKey(hKey);
    return written;
}

} // namespace SettingsStore
