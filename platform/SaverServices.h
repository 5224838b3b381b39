// What only a Windows screen saver asks of the system: the registry, the system's version and saver state,
// the taskbars, and the password services.
// Names and arguments follow the Win32 calls they stand for. A program links one side: platform/win32
// forwards every call to the system, platform/sim models the services in software for the tests, platform/x11
// shows the saver on an X server (the Linux program), both software sides drawing with platform/soft.
#pragma once

#include "PlatformTypes.h" // HDC, HBITMAP, HWND, COLORREF, BITMAP, SRCCOPY, ... for the chosen side

namespace plat {

LONG RegOpenKeyExA(HKEY hRoot, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegQueryValueExA(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
LONG RegCloseKey(HKEY hKey);
// Opens the key, creating it and the keys above it where they are missing.
LONG RegCreateKeyExA(HKEY hRoot, const char* subKey, DWORD reserved, char* className, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegSetValueExA(HKEY hKey, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
BOOL GetVersionExA(OSVERSIONINFOA* info);
BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni);
HWND FindWindowA(const char* className, const char* windowName);
// The next top-level window (hParent 0) after hChildAfter (0: the first) of the class; windowName 0
// matches any title.
HWND FindWindowExA(HWND hParent, HWND hChildAfter, const char* className, const char* windowName);
// password.cpl is loaded when called; where it is missing the check counts as passed (TRUE).
BOOL VerifyScreenSavePwd(HWND hWnd);
// mpr is loaded when called; where the function is missing nothing happens, as if the dialog was closed.
void PwdChangePasswordA(const char* provider, HWND hParent, DWORD reserved1, DWORD reserved2);

} // namespace plat
