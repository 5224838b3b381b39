// Process, files, clock and screen.
#include "platform/BorrowedDC.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"

#include <random>

namespace plat {

namespace {

// The process's random numbers: seeded from the clock, unless FixRandomSequence fixed them.
struct RandomNumbers {
    std::mt19937 generator{::GetTickCount()};
    bool fixed = false;
};

RandomNumbers& Random() {
    static RandomNumbers random;
    return random;
}

} // namespace

std::wstring CommandLineArguments() {
    // The command line less the program's own path, which may be quoted; what follows is left as received.
    const wchar_t* p = ::GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    if (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    // A drive's root keeps its backslash ("C:\"), like the folder the system reports for it.
    if (slash == 2 && path[1] == L':')
        return path.substr(0, 3);
    return path.substr(0, slash);
}

bool AnotherInstanceRunning() {
    // The mutex lives as long as the process; the system frees it at exit.
    static HANDLE hMutex = nullptr;
    static bool another = false;
    if (!hMutex) {
        hMutex = ::CreateMutexW(nullptr, FALSE, L"Local\\QuillowScreenSaver.Instance");
        another = hMutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
    }
    return another;
}

std::wstring FindFirstFileName(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE hFind = ::FindFirstFileW(path.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring name;
    do {
        if (!(data.dwFileAttributes &
              (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
            name = data.cFileName;
            break;
        }
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
    return name;
}

bool DeleteFileW(const std::wstring& path) {
    return ::DeleteFileW(path.c_str()) != FALSE;
}

void ExitProcess(UINT exitCode) {
    ::ExitProcess(exitCode);
}

// Milliseconds since the system started, wrapping after 49.7 days like GetTickCount, but read from the
// performance counter: GetTickCount moves in steps of the system timer (15.6 ms by default), which would
// make 50 ms frames alternate between 47 and 62 ms.
DWORD GetTickCount() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    const LONGLONG seconds = now.QuadPart / frequency;
    const LONGLONG rest = now.QuadPart % frequency;
    return static_cast<DWORD>(seconds * 1000 + rest * 1000 / frequency);
}

double TimeOfDaySeconds() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

double Rnd() {
    // 24 random bits: uniform in [0, 1), never 1.
    return static_cast<double>(Random().generator() >> 8) / 16777216.0;
}

void Randomize() {
    if (Random().fixed)
        return;
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    Random().generator.seed(static_cast<uint32_t>(counter.QuadPart ^ (counter.QuadPart >> 32)));
}

void FixRandomSequence(uint32_t seed) {
    Random().generator.seed(seed);
    Random().fixed = true;
}

int ScreenWidth() {
    return ::GetSystemMetrics(SM_CXSCREEN);
}
int ScreenHeight() {
    return ::GetSystemMetrics(SM_CYSCREEN);
}

static int TwipsPerPixel(int caps) {
    BorrowedDC screen(nullptr);
    int dpi = screen.Handle() ? ::GetDeviceCaps(screen.Handle(), caps) : 96;
    return dpi > 0 ? 1440 / dpi : 15;
}

int TwipsPerPixelX() {
    return TwipsPerPixel(LOGPIXELSX);
}
int TwipsPerPixelY() {
    return TwipsPerPixel(LOGPIXELSY);
}

} // namespace plat
