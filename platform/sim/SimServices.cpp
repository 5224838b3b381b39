// The screen-saver services of the simulated system: registry, version, cursor, z-order, password and
// shell calls, and the message box. Each call is recorded for the tests, then acts on the world.
//
// How a call is recorded: `args` holds the numeric arguments a caller chooses, in order, handles as numbers;
// an input pointer to a number is recorded as that number (0 for no pointer), and pure output pointers are
// left out. `texts` holds the text arguments in order, "" for no text.
//
//   RegOpenKeyExA          args: root, options, access                 texts: subKey
//   RegQueryValueExA       args: key, *size on entry (-1: no size)     texts: valueName
//   RegCloseKey            args: key
//   GetVersionExA          args: dwOSVersionInfoSize on entry
//   ShowCursor             args: show
//   SystemParametersInfoA  args: action, param, *pvParam on entry, winIni
//   FindWindowA            args: none                                  texts: className, windowName
//   SetWindowPos           args: hWnd, insertAfter, x, y, cx, cy, flags
//   VerifyScreenSavePwd    args: hWnd
//   PwdChangePasswordA     args: hParent, reserved1, reserved2         texts: provider
//   ShellExecuteA          args: hWnd, showCommand                     texts: operation, file, parameters,
//   directory MessageBoxW            args: hWnd, style                           texts: text, caption
#include "SimPaths.h"
#include "SimWorld.h"
#include "platform/Platform.h"

#include <cstring>

using sim::SimWorld;

namespace {

constexpr LONG kErrorInvalidHandle = 6;
constexpr LONG kErrorInvalidParameter = 87;
constexpr UINT kSwpNoZOrder = 0x0004;
constexpr DWORD kVersionInfoExSize = 156;      // OSVERSIONINFOEXA, which the system accepts as well
constexpr INT_PTR kShellExecuteSucceeded = 42; // any value above 32 means success

intptr_t Number(const void* handle) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(handle));
}

std::wstring Text(const char* text) {
    return text ? sim::FromUtf8(text) : std::wstring();
}

bool IsPredefinedRoot(HKEY key) {
    for (DWORD i = 0; i <= 6; ++i) {
        if (key == reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000u + i)))) {
            return true;
        }
    }
    return false;
}

// The key a handle stands for: a predefined root, or a key opened before. False for anything else.
bool KeyOfHandle(HKEY handle, sim::SimOpenKey& key) {
    if (IsPredefinedRoot(handle)) {
        key = sim::SimOpenKey{handle, std::string()};
        return true;
    }
    const auto& open = SimWorld::Get().openKeys;
    auto it = open.find(reinterpret_cast<uintptr_t>(handle));
    if (it == open.end()) {
        return false;
    }
    key = it->second;
    return true;
}

// A key exists when a value was stored in it or in a key below it.
bool KeyExists(const sim::SimOpenKey& key) {
    if (key.path.empty()) {
        return true;
    }
    const std::string name = sim::RegistryKeyName(key.root, key.path);
    for (const auto& entry : SimWorld::Get().registry) {
        if (entry.first == name || entry.first.compare(0, name.size() + 1, name + "\\") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace plat {

LONG RegOpenKeyExA(HKEY hRoot, const char* subKey, DWORD options, REGSAM access, HKEY* result) {
    SimWorld& world = SimWorld::Get();
    world.Record("RegOpenKeyExA",
                 {Number(hRoot), static_cast<intptr_t>(options), static_cast<intptr_t>(access)},
                 {Text(subKey)});
    ++world.registryCallCount;
    sim::SimOpenKey key;
    if (!KeyOfHandle(hRoot, key)) {
        return kErrorInvalidHandle;
    }
    if (!result) {
        return kErrorInvalidParameter;
    }
    if (subKey && *subKey) {
        key.path = sim::LowerAscii(key.path.empty() ? std::string(subKey) : key.path + "\\" + subKey);
    }
    if (!KeyExists(key)) {
        *result = nullptr;
        return ERROR_FILE_NOT_FOUND;
    }
    *result = world.AddOpenKey(key);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size) {
    SimWorld& world = SimWorld::Get();
    world.Record("RegQueryValueExA", {Number(hKey), size ? static_cast<intptr_t>(*size) : -1},
                 {Text(valueName)});
    ++world.registryCallCount;
    sim::SimOpenKey key;
    if (!KeyOfHandle(hKey, key)) {
        return kErrorInvalidHandle;
    }
    if (reserved || (data && !size)) {
        return kErrorInvalidParameter;
    }
    auto values = world.registry.find(sim::RegistryKeyName(key.root, key.path));
    if (values == world.registry.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto value = values->second.find(sim::LowerAscii(valueName ? valueName : ""));
    if (value == values->second.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::vector<BYTE>& bytes = value->second.data;
    const auto needed = static_cast<DWORD>(bytes.size());
    if (type) {
        *type = value->second.type;
    }
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed > 0) {
        std::memcpy(data, bytes.data(), needed);
    }
    if (size) {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    SimWorld& world = SimWorld::Get();
    world.Record("RegCloseKey", {Number(hKey)});
    ++world.registryCallCount;
    if (IsPredefinedRoot(hKey)) {
        return ERROR_SUCCESS;
    }
    return world.openKeys.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : kErrorInvalidHandle;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    SimWorld& world = SimWorld::Get();
    world.Record("GetVersionExA", {info ? static_cast<intptr_t>(info->dwOSVersionInfoSize) : 0});
    // The system checks the size it is told; only the fields of the plain record are written.
    const bool knownSize = info && (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOA) ||
                                    info->dwOSVersionInfoSize == kVersionInfoExSize);
    if (!knownSize || world.versionCallFails) {
        return FALSE;
    }
    const bool nt = world.platformId == VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = nt ? 6 : 4;
    info->dwMinorVersion = nt ? 2 : 10;
    info->dwBuildNumber = nt ? 9200 : 2222;
    info->dwPlatformId = world.platformId;
    info->szCSDVersion[0] = '\0';
    return TRUE;
}

int ShowCursor(BOOL show) {
    SimWorld& world = SimWorld::Get();
    world.Record("ShowCursor", {static_cast<intptr_t>(show)});
    world.cursorCounter += show ? 1 : -1;
    return world.cursorCounter;
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) {
    SimWorld& world = SimWorld::Get();
    const intptr_t pointed = pvParam ? static_cast<intptr_t>(*static_cast<const DWORD*>(pvParam)) : 0;
    world.Record("SystemParametersInfoA", {static_cast<intptr_t>(action), static_cast<intptr_t>(param),
                                           pointed, static_cast<intptr_t>(winIni)});
    if (action != SPI_SCREENSAVERRUNNING) {
        return FALSE; // nothing else of the system is simulated
    }
    const bool wasRunning = world.screenSaverRunning;
    world.screenSaverRunning = param != 0;
    if (pvParam) {
        *static_cast<DWORD*>(pvParam) =
            wasRunning ? TRUE : FALSE; // the previous state, as the system reports it
    }
    return TRUE;
}

HWND FindWindowA(const char* className, const char* windowName) {
    SimWorld& world = SimWorld::Get();
    world.Record("FindWindowA", {}, {Text(className), Text(windowName)});
    for (const auto& entry : world.windows) {
        const sim::SimWindow& window = entry.second;
        const HWND hWnd = reinterpret_cast<HWND>(entry.first);
        if (hWnd == world.DesktopWindow()) {
            continue;
        }
        if ((!className || sim::EqualsIgnoringCase(window.className, className)) &&
            (!windowName || sim::EqualsIgnoringCase(sim::ToUtf8(window.title), windowName))) {
            return hWnd;
        }
    }
    return nullptr;
}

BOOL SetWindowPos(HWND hWnd, HWND hInsertAfter, int x, int y, int cx, int cy, UINT flags) {
    SimWorld& world = SimWorld::Get();
    world.Record("SetWindowPos",
                 {Number(hWnd), Number(hInsertAfter), x, y, cx, cy, static_cast<intptr_t>(flags)});
    sim::SimWindow* window = world.FindWindow(hWnd);
    if (!window || hWnd == world.DesktopWindow()) {
        return FALSE;
    }
    if (!(flags & kSwpNoZOrder) && hInsertAfter == HWND_TOPMOST) {
        window->topmost = true;
    } else if (!(flags & kSwpNoZOrder) && hInsertAfter == HWND_NOTOPMOST) {
        window->topmost = false;
    }
    if (flags & SWP_SHOWWINDOW) {
        window->visible = true;
    } else if (flags & SWP_HIDEWINDOW) {
        window->visible = false;
    }
    return TRUE;
}

BOOL VerifyScreenSavePwd(HWND hWnd) {
    SimWorld& world = SimWorld::Get();
    world.Record("VerifyScreenSavePwd", {Number(hWnd)});
    return world.verifyPasswordResult;
}

void PwdChangePasswordA(const char* provider, HWND hParent, DWORD reserved1, DWORD reserved2) {
    SimWorld::Get().Record(
        "PwdChangePasswordA",
        {Number(hParent), static_cast<intptr_t>(reserved1), static_cast<intptr_t>(reserved2)},
        {Text(provider)});
}

INT_PTR ShellExecuteA(HWND hWnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int showCommand) {
    SimWorld::Get().Record("ShellExecuteA", {Number(hWnd), showCommand},
                           {Text(operation), Text(file), Text(parameters), Text(directory)});
    return kShellExecuteSucceeded;
}

int MessageBoxW(HWND hWnd, const std::wstring& text, const std::wstring& caption, UINT style) {
    SimWorld& world = SimWorld::Get();
    world.Record("MessageBoxW", {Number(hWnd), static_cast<intptr_t>(style)}, {text, caption});
    // The box is modal: whatever the test does while it is open (pumping events, say) happens here.
    const std::function<void(const std::wstring&)> hook = world.messageBoxHook;
    if (hook) {
        hook(text);
    }
    return IDOK;
}

} // namespace plat
