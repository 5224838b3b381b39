#include "host/SettingsStore.h"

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

// The value where it is there and valid; otherwise the setting keeps what it holds (its default).
template <typename Setting>
void ReadSetting(HKEY hKey, const char* valueName, bool (*isValid)(long), Setting& setting) {
    long value = 0;
    if (ReadDword(hKey, valueName, value) && isValid(value))
        setting = static_cast<Setting>(value);
}

} // namespace

SaverSettings Read() {
    SaverSettings settings;
    HKEY hKey = nullptr;
    if (plat::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return settings;
    ReadSetting(hKey, "Monitors", &SaverSettings::IsValidMonitors, settings.Monitors);
    ReadSetting(hKey, "Clovers", &SaverSettings::IsValidClovers, settings.Clovers);
    ReadSetting(hKey, "Speed", &SaverSettings::IsValidSpeed, settings.Speed);
    ReadSetting(hKey, "FigureSeconds", &SaverSettings::IsValidFigureSeconds, settings.FigureSeconds);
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
    bool written = WriteDword(hKey, "Monitors", static_cast<DWORD>(settings.Monitors));
    written = WriteDword(hKey, "Clovers", static_cast<DWORD>(settings.Clovers)) && written;
    written = WriteDword(hKey, "Speed", static_cast<DWORD>(settings.Speed)) && written;
    written = WriteDword(hKey, "FigureSeconds", static_cast<DWORD>(settings.FigureSeconds)) && written;
    plat::RegCloseKey(hKey);
    return written;
}

} // namespace SettingsStore
