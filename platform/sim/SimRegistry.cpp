/*
 * Simulates the registry with one flat map from full key names to their values, and a second map
 * from open handles to those names. A full name is the root's handle as a decimal number followed
 * by the lower-cased path, so no tree is kept and a parent exists through the names below it.
 * Calls that take a handle turn it into such a name with KeyName before they touch m_keys. OpenKey
 * and CreateKey hand out handles that stay valid until CloseKey, while the functions taking a root
 * and a path need no open key.
 */
#include "SimRegistry.h"

#include "SimWorld.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sim {

namespace {

const LONG kErrorInvalidHandle = 6;
const LONG kErrorInvalidParameter = 87;

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 127 can have.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "a\\b\\" and "a\\b" name the same key.
std::string KeyPath(const char* path) {
    // A null path counts as empty, and an empty path makes callers name the root or parent key
    // itself.
    std::string text = Lower(path ? path : "");
    while (!text.empty() && text.back() == '\\')
        text.pop_back();
    return text;
}

// The predefined handles are consecutive numbers, so comparing against the first and the last
// covers them all.
bool IsPredefinedRoot(HKEY key) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(key);
    const uintptr_t first = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
    return value >= first && value <= reinterpret_cast<uintptr_t>(HKEY_DYN_DATA);
}

// The digits hold no backslash, which is how KeyExists tells a bare root from a key below one.
std::string RootName(HKEY root) {
    return std::to_string(reinterpret_cast<uintptr_t>(root));
}

} // namespace

void SimRegistry::SetValue(HKEY root, const std::string& keyPath, const std::string& valueName, DWORD type,
                           const std::vector<BYTE>& data) {
    const std::string path = KeyPath(keyPath.c_str());
    // Indexing creates the key and the value where they are missing and replaces a value already
    // stored under that name.
    m_keys[RootName(root) + (path.empty() ? "" : "\\" + path)][Lower(valueName)] = Value{type, data};
}

LONG SimRegistry::SubKeyName(HKEY parent, const char* subKey, HKEY* result, std::string& name) const {
    if (!result)
        return kErrorInvalidParameter;
    *result = nullptr;
    if (!KeyName(parent, name))
        return kErrorInvalidHandle;
    const std::string path = KeyPath(subKey);
    if (!path.empty())
        name += "\\" + path;
    return ERROR_SUCCESS;
}

LONG SimRegistry::OpenKey(HKEY parent, const char* subKey, HKEY* result) {
    std::string name;
    const LONG status = SubKeyName(parent, subKey, result, name);
    if (status != ERROR_SUCCESS)
        return status;
    if (!KeyExists(name))
        return ERROR_FILE_NOT_FOUND;
    *result = OpenName(name);
    return ERROR_SUCCESS;
}

HKEY SimRegistry::OpenName(const std::string& name) {
    // Opening the same key twice gives two entries here, and each handle needs its own CloseKey.
    const uintptr_t handle = SimWorld::NewHandle();
    m_openKeys[handle] = name;
    return reinterpret_cast<HKEY>(handle);
}

LONG SimRegistry::CreateKey(HKEY parent, const char* subKey, HKEY* result, DWORD* disposition) {
    std::string name;
    const LONG status = SubKeyName(parent, subKey, result, name);
    if (status != ERROR_SUCCESS)
        return status;
    // This must be asked before m_keys[name] runs, because that line would make the answer true. A
    // key known only through one below it already counts as existing.
    const bool existed = KeyExists(name);
    m_keys[name]; // an empty key exists from now on
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = OpenName(name);
    return ERROR_SUCCESS;
}

LONG SimRegistry::SetValue(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size) {
    std::string name;
    // KeyName accepts the predefined roots, so they are refused separately; only the overload for
    // tests can store a value directly in a root.
    if (!KeyName(key, name) || IsPredefinedRoot(key))
        return kErrorInvalidHandle;
    if (!data && size > 0)
        return kErrorInvalidParameter;
    // A null data pointer gets this far only with size 0, and the empty range then stores a value
    // without bytes.
    m_keys[name][Lower(valueName ? valueName : "")] = Value{type, std::vector<BYTE>(data, data + size)};
    return ERROR_SUCCESS;
}

// When nothing is found, type and data keep what the caller had in them.
bool SimRegistry::StoredValue(HKEY root, const std::string& keyPath, const std::string& valueName,
                              DWORD& type, std::vector<BYTE>& data) const {
    const std::string path = KeyPath(keyPath.c_str());
    const auto key = m_keys.find(RootName(root) + (path.empty() ? "" : "\\" + path));
    if (key == m_keys.end())
        return false;
    const auto value = key->second.find(Lower(valueName));
    if (value == key->second.end())
        return false;
    type = value->second.type;
    data = value->second.data;
    return true;
}

bool SimRegistry::KeyExistsAt(HKEY root, const std::string& keyPath) const {
    const std::string path = KeyPath(keyPath.c_str());
    return KeyExists(RootName(root) + (path.empty() ? "" : "\\" + path));
}

LONG SimRegistry::QueryValue(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                             DWORD* size) {
    std::string name;
    if (!KeyName(key, name))
        return kErrorInvalidHandle;
    if (reserved || (data && !size))
        return kErrorInvalidParameter;
    // An open key can lack an entry of its own when only a key below it was stored; it then has no
    // values.
    const auto found = m_keys.find(name);
    if (found == m_keys.end())
        return ERROR_FILE_NOT_FOUND;
    const auto value = found->second.find(Lower(valueName ? valueName : ""));
    if (value == found->second.end())
        return ERROR_FILE_NOT_FOUND;

    // With 4 bytes stored and *size 2, the call returns ERROR_MORE_DATA and sets *size to 4. With
    // data null it succeeds and still reports 4, so a caller can ask for the size first. The type
    // is written either way.
    const DWORD needed = static_cast<DWORD>(value->second.data.size());
    if (type)
        *type = value->second.type;
    LONG status = ERROR_SUCCESS;
    if (data && *size < needed)
        status = ERROR_MORE_DATA; // nothing is copied, the size says how much is needed
    else if (data && needed > 0)
        std::memcpy(data, value->second.data.data(), needed);
    if (size)
        *size = needed;
    return status;
}

LONG SimRegistry::CloseKey(HKEY key) {
    if (IsPredefinedRoot(key))
        return ERROR_SUCCESS;
    // erase returns the number of entries removed, so closing a handle a second time reports an
    // invalid handle.
    return m_openKeys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : kErrorInvalidHandle;
}

bool SimRegistry::KeyName(HKEY key, std::string& name) const {
    if (IsPredefinedRoot(key)) {
        name = RootName(key);
        return true;
    }
    const auto open = m_openKeys.find(reinterpret_cast<uintptr_t>(key));
    if (open == m_openKeys.end())
        return false;
    name = open->second;
    return true;
}

bool SimRegistry::KeyExists(const std::string& name) const {
    // A key exists when it or a key below it holds a value; the roots always exist.
    if (name.find('\\') == std::string::npos)
        return true;
    if (m_keys.count(name))
        return true;
    const std::string below = name + "\\";
    // In sorted order, names starting with this prefix stand together from here on, so looking at
    // one entry is enough. The trailing backslash keeps siblings apart: with only "1\ab" stored, a
    // search for "1\a" lands on "1\ab", which does not start with "1\a\".
    const auto it = m_keys.lower_bound(below);
    return it != m_keys.end() && it->first.compare(0, below.size(), below) == 0;
}

} // namespace sim
