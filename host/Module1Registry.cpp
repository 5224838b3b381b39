// The system's version and the registry values the saver reads.
#include "host/Module1.h"

#include "platform/SaverServices.h"

#include <cstdio>

namespace Module1 {

namespace {

constexpr uint32_t kHkeyClassesRoot = 0x80000000;
constexpr uint32_t kHkeyDynData = 0x80000006;
// In bytes. A value too long for it makes the query fail, so it reads as empty text and is not cut
// short.
constexpr DWORD kRegistryBufferSize = 255;

// Pads with zeros and never truncates: 1 gives "001", 1234 stays "1234". Val reads the padded text
// back as the same number.
std::string FormatAtLeastThreeDigits(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03lu", static_cast<unsigned long>(value));
    return text;
}

std::string RegistryValueText(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_DWORD) {
        // Registry numbers are stored low byte first: the bytes 01 00 00 00 give 1.
        DWORD value = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                      (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
        return FormatAtLeastThreeDigits(value);
    }
    // A string's byte count includes its terminating zero; every other type loses its last byte alike.
    DWORD length = size > 0 ? size - 1 : 0;
    return std::string(reinterpret_cast<const char*>(data), length);
}

} // namespace

void DetectWindowsVersion() {
    static_assert(sizeof(OSVERSIONINFOA) == 148, "the record the version query fills");
    // GetVersionExA requires the size to be filled in before the call and fails without it.
    State.VersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    plat::GetVersionExA(&State.VersionInfo);
    State.PlatformId = State.VersionInfo.dwPlatformId;
}

std::string ReadRegistryString(uint32_t lRootKey, const std::string& sKeyPath,
                               const std::string& sValueName) {
    if (lRootKey < kHkeyClassesRoot || lRootKey > kHkeyDynData) {
        return "";
    }
    // Going through LONG extends the sign: in a 64-bit build 0x80000001 becomes
    // 0xFFFFFFFF80000001, the form the predefined root handles have there.
    HKEY hRoot = (HKEY)(ULONG_PTR)(LONG)lRootKey;
    HKEY hKey = nullptr;
    if (plat::RegOpenKeyExA(hRoot, sKeyPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
        return "";
    }
    BYTE buffer[kRegistryBufferSize] = {};
    DWORD size = kRegistryBufferSize;
    DWORD type = 0;
    std::string result;
    // On success size holds the number of bytes stored, which bounds what RegistryValueText reads.
    // A failure leaves result empty and still reaches the close below.
    if (plat::RegQueryValueExA(hKey, sValueName.c_str(), nullptr, &type, buffer, &size) == ERROR_SUCCESS &&
        size <= kRegistryBufferSize) {
        result = RegistryValueText(type, buffer, size);
    }
    plat::RegCloseKey(hKey);
    return result;
}

} // namespace Module1
