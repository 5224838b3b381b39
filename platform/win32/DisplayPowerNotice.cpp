#include "platform/win32/DisplayPowerNotice.h"

#include <cstring>

namespace plat {

// Both report a DWORD: 0 off, 1 on, 2 dimmed; off only when every display is off.
const GUID kSessionDisplayStatus = {
    0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
const GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

namespace {

const WPARAM kPowerSettingChange = 0x8013; // PBT_POWERSETTINGCHANGE

// POWERBROADCAST_SETTING, spelled out: older headers lack it.
struct PowerSetting {
    GUID PowerSetting;
    DWORD DataLength;
    UCHAR Data[1];
};

} // namespace

bool ReadDisplayPowerNotice(WPARAM wParam, LPARAM lParam, bool& on) {
    const auto* setting = reinterpret_cast<const PowerSetting*>(lParam);
    if (wParam != kPowerSettingChange || !setting || setting->DataLength < sizeof(DWORD))
        return false;
    if (!::IsEqualGUID(setting->PowerSetting, kSessionDisplayStatus) &&
        !::IsEqualGUID(setting->PowerSetting, kConsoleDisplayState))
        return false;
    DWORD state = 0;
    std::memcpy(&state, setting->Data, sizeof(state));
    on = state != 0;
    return true;
}

} // namespace plat
