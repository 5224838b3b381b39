#include "host/SettingsStore.h"

namespace SettingsStore {

const char kKeyPath[] = "Software\\Zelvo Software\\Quillow Screen Saver";

// ---- Reading ----------------------------------------------------------------------------------------------

SaverSettings Read() {
    return SaverSettings{};
}

// ---- Writing ----------------------------------------------------------------------------------------------

bool Write(const SaverSettings& settings) {
    (void)settings;
    return false;
}

} // namespace SettingsStore
