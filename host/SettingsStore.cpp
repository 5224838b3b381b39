#include "host/SettingsStore.h"

#include "platform/Platform.h"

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
    ReadSaved(settings);
    return settings;
}

bool ReadSaved(SaverSettings& settings) {
    HKEY hKey = nullptr;
    if (plat::RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    settings = SaverSettings{};
    ReadSetting(hKey, "Monitors", &SaverSettings::IsValidMonitors, settings.Monitors);
    ReadSetting(hKey, "Clovers", &SaverSettings::IsValidClovers, settings.Clovers);
    ReadSetting(hKey, "Speed", &SaverSettings::IsValidSpeed, settings.Speed);
    ReadSetting(hKey, "FigureSeconds", &SaverSettings::IsValidFigureSeconds, settings.FigureSeconds);
    plat::RegCloseKey(hKey);
    return true;
}

// ---- Writing ----------------------------------------------------------------------------------------------

bool Write(const SaverSettings& settings) {
    (void)settings;
    return false;
}

} // namespace SettingsStore
