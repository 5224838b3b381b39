// The process (its arguments, folder, instance and end), files, the clock and random numbers.
// Names and arguments follow the Win32 calls they stand for. A program links one side: platform/win32
// forwards every call to the system, platform/sim models the services in software for the tests, platform/x11
// shows the saver on an X server (the Linux program), both software sides drawing with platform/soft.
#pragma once

#include "PlatformTypes.h" // HDC, HBITMAP, HWND, COLORREF, BITMAP, SRCCOPY, ... for the chosen side

#include <cstdint>
#include <string>

namespace plat {

std::wstring CommandLineArguments(); // the arguments only, as received, without the program's path
std::wstring ExecutableFolder();     // without a trailing backslash unless it is a drive's root
// True when another instance of this program runs (in any mode). The first call claims the name for
// this process until it ends.
bool AnotherInstanceRunning();
// The bare name of the first normal file that matches the path, as stored; empty when none matches.
std::wstring FindFirstFileName(const std::wstring& path);
bool DeleteFileW(const std::wstring& path);
[[noreturn]] void ExitProcess(UINT exitCode);

DWORD GetTickCount();
double TimeOfDaySeconds(); // seconds since midnight, with fractions
double Rnd();              // uniform in [0, 1)
void Randomize();          // reseed from the clock, unless the sequence is fixed
// Seeds the random numbers and keeps Randomize from seeding them again: two runs given one seed draw the
// same numbers.
void FixRandomSequence(uint32_t seed);

// Opens a document or a web address with the user's program for it.
INT_PTR ShellExecuteA(HWND hWnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int showCommand);

} // namespace plat
