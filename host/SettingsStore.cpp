#include "host/SettingsStore.h"

#include "host/SettingsTable.h"
#include "platform/SaverServices.h"

#include <cstdint>

namespace SettingsStore {

const char kKeyPath[] = "Software\\Zelvo Software\\Quillow Screen Saver";

// ---- Reading ----------------------------------------------------------------------------------------------

namespace {

// A REG_DWORD of the open key as a number; false when the value is missing, of another type or size, or
// above the largest number a long holds on every system (no setting comes near it).
bool ReadDword(HKEY hKey, const char* valueName, long& value) {
    BYTE data[4] = {};
    DWORD size = sizeof(data);
    DWORD type = 0;
    if (plat::RegQueryValueExA(hKey, valueName, nullptr, &type, data, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(data))
        return false;
    const uint32_t number = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                            static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (number > 0x7FFFFFFFu)
        return false;
    value = static_cast<long>(number);
    return true;
}

} // namespace

SaverSettings Read() {
    SaverSettings settings;
    HKEY hKey = nullptr;
    if (plat::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return settings;
    // A value that is there and valid; otherwise the setting keeps its default.
    for (const SettingRow& row : SettingsTable()) {
        long value = 0;
        if (ReadDword(hKey, row.registryValue, value) && row.Valid(value))
            row.set(settings, static_cast<int>(value));
    }
    plat::RegCloseKey(hKey);
    return settings;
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
    bool written = true;
    for (const SettingRow& row : SettingsTable())
        written = WriteDword(hKey, row.registryValue, static_cast<DWORD>(row.get(settings))) && written;
    plat::RegCloseKey(hKey);
    return written;
}

} // namespace SettingsStore
