// The simulated registry: values a test stores under the predefined roots, and the keys the program opens
// to read them. Key paths and value names compare without regard to letter case, as in Windows.
#pragma once

#include "PlatformTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class SimRegistry {
public:
    void SetValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                  const std::vector<BYTE>& data);

    LONG OpenKey(HKEY parent, const char* subKey, HKEY* result);
    LONG QueryValue(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
    LONG CloseKey(HKEY key);
    // Opens the key, making it (and every key above it) where it is missing. disposition, when given, says
    // which of the two happened.
    LONG CreateKey(HKEY parent, const char* subKey, HKEY* result, DWORD* disposition);
    LONG SetValue(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size);
    // The value as stored, for tests; false when there is none.
    bool StoredValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD& type,
                     std::vector<BYTE>& data) const;
    bool KeyExistsAt(HKEY root, const std::string& keyPath) const;

    int OpenKeys() const { return static_cast<int>(m_openKeys.size()); }

private:
    struct Value {
        DWORD type;
        std::vector<BYTE> data;
    };

    // The full name of a key ("root\path" in lower case) a handle stands for; false for a bad handle.
    bool KeyName(HKEY key, std::string& name) const;
    bool KeyExists(const std::string& name) const;
    HKEY OpenName(const std::string& name);
    // The full name of a key below parent, with *result cleared; an error code for a bad call.
    LONG SubKeyName(HKEY parent, const char* subKey, HKEY* result, std::string& name) const;

    std::map<std::string, std::map<std::string, Value>> m_keys; // full key name -> value name -> value
    std::map<uintptr_t, std::string> m_openKeys;                // handle -> full key name
};

} // namespace sim
