// Screen-saver services of the system. The password functions live in libraries that modern Windows no
// longer ships (password.cpl, and the export of mpr), so they are looked up when called, never linked.
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"

#include <shellapi.h>

namespace plat {

// The registry calls return their error code, ERROR_SUCCESS (0) when all went well, instead of
// leaving it to GetLastError. A key opened here is the caller's to close with RegCloseKey.
LONG RegOpenKeyExA(HKEY hRoot, const char* subKey, DWORD options, REGSAM access, HKEY* result) {
    return ::RegOpenKeyExA(hRoot, subKey, options, access, result);
}

// On entry size holds the room at data in bytes, on return the bytes of the value, so it must be
// set anew before each call.
LONG RegQueryValueExA(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size) {
    return ::RegQueryValueExA(hKey, valueName, reserved, type, data, size);
}

LONG RegCloseKey(HKEY hKey) {
    return ::RegCloseKey(hKey);
}
LONG RegCreateKeyExA(HKEY hRoot, const char* subKey, DWORD reserved, char* className, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition) {
    return ::RegCreateKeyExA(hRoot, subKey, reserved, className, options, access,
                             static_cast<LPSECURITY_ATTRIBUTES>(security), result, disposition);
}
LONG RegSetValueExA(HKEY hKey, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size) {
    return ::RegSetValueExA(hKey, valueName, reserved, type, data, size);
}

// The caller must set dwOSVersionInfoSize before the call, or it fails.
BOOL GetVersionExA(OSVERSIONINFOA* info) {
#if defined(_MSC_VER)
#pragma warning(suppress : 4996) // still answers the platform id, which is all the saver asks
    return ::GetVersionExA(info);
#else
    return ::GetVersionExA(info);
#endif
}

// The system keeps a count and shows the cursor while it is 0 or more: from 0, hiding twice gives
// -1 and then -2, and it takes two calls with TRUE to bring the cursor back.
int ShowCursor(BOOL show) {
    return ::ShowCursor(show);
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) {
    return ::SystemParametersInfoA(action, param, pvParam, winIni);
}

HWND FindWindowA(const char* className, const char* windowName) {
    return ::FindWindowA(className, windowName);
}
HWND FindWindowExA(HWND hParent, HWND hChildAfter, const char* className, const char* windowName) {
    return ::FindWindowExA(hParent, hChildAfter, className, windowName);
}

BOOL SetWindowPos(HWND hWnd, HWND hInsertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(hWnd, hInsertAfter, x, y, cx, cy, flags);
}

BOOL VerifyScreenSavePwd(HWND hWnd) {
    typedef BOOL(WINAPI * VerifyFn)(HWND);
    HMODULE hLib = ::LoadLibraryW(L"password.cpl");
    if (!hLib)
        return TRUE;
    // Stays TRUE when the library lacks the function, the same answer as when there is no library.
    BOOL result = TRUE;
    // The detour through void* keeps compilers from warning about a cast between unlike function
    // types.
    auto verify =
        reinterpret_cast<VerifyFn>(reinterpret_cast<void*>(::GetProcAddress(hLib, "VerifyScreenSavePwd")));
    if (verify)
        result = verify(hWnd);
    ::FreeLibrary(hLib);
    return result;
}

void PwdChangePasswordA(const char* provider, HWND hParent, DWORD reserved1, DWORD reserved2) {
    typedef DWORD(WINAPI * ChangeFn)(LPCSTR, HWND, DWORD, void*);
    HMODULE hLib = ::LoadLibraryW(L"mpr.dll");
    if (!hLib)
        return;
    auto change =
        reinterpret_cast<ChangeFn>(reinterpret_cast<void*>(::GetProcAddress(hLib, "PwdChangePasswordA")));
    // Called while the library is still loaded, as its code goes with FreeLibrary. The last
    // argument is pointer-sized, so reserved2 is widened first; the function's result is dropped.
    if (change)
        change(provider, hParent, reserved1, reinterpret_cast<void*>(static_cast<ULONG_PTR>(reserved2)));
    ::FreeLibrary(hLib);
}

INT_PTR ShellExecuteA(HWND hWnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int showCommand) {
    // The HINSTANCE is no real handle but a number: above 32 means success, anything lower is an
    // error code, such as 2 for a file not found.
    return reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(hWnd, operation, file, parameters, directory, showCommand));
}

int MessageBoxW(HWND hWnd, const std::wstring& text, const std::wstring& caption, UINT style) {
    return ::MessageBoxW(hWnd, text.c_str(), caption.c_str(), style);
}

} // namespace plat
