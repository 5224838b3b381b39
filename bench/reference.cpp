// The yardstick of the benchmark: a bare full-screen window that repaints the whole screen from a memory
// surface 20 times a second, paced like the saver with a blocking wait. It does the least any full-screen
// animation at that rate must do through the same system, so the saver's figures mean something when they
// are set beside its figures from the same run.
//
// It shows the desktop as it was when it started, writes the same frame trace as the saver when
// QUILLOW_FRAME_TRACE names a file ("<frame> <wall-clock us> <steady us> <BitBlt calls so far>"), and ends
// on a key, a mouse button or after the number of seconds given on its command line.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const DWORD kFrameMilliseconds = 50;
const wchar_t kClassName[] = L"QuillowBenchReference";

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// One line per frame, flushed once a second, as the saver's own trace.
class Trace {
public:
    Trace() {
        const char* path = std::getenv("QUILLOW_FRAME_TRACE");
        if (path && *path)
            m_file = std::fopen(path, "w");
    }
    ~Trace() {
        if (m_file)
            std::fclose(m_file);
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void Frame(unsigned long long calls) {
        ++m_frame;
        if (!m_file)
            return;
        using namespace std::chrono;
        const long long wall = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        const long long steady = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        std::fprintf(m_file, "%ld %lld %lld %llu\n", m_frame, wall, steady, calls);
        if (m_frame % 20 == 0)
            std::fflush(m_file);
    }

private:
    std::FILE* m_file = nullptr;
    long m_frame = 0;
};

// The whole virtual screen as it is now, in a memory surface of the display's format.
class Surface {
public:
    Surface(int x, int y, int width, int height) : m_width(width), m_height(height) {
        HDC hScreen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(hScreen);
        m_hBmp = ::CreateCompatibleBitmap(hScreen, width, height);
        m_hOld = ::SelectObject(m_hDC, m_hBmp);
        ::BitBlt(m_hDC, 0, 0, width, height, hScreen, x, y, SRCCOPY);
        ::ReleaseDC(nullptr, hScreen);
    }
    ~Surface() {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBmp);
        ::DeleteDC(m_hDC);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Handle() const { return m_hDC; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    HDC m_hDC = nullptr;
    HBITMAP m_hBmp = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        ::EndPaint(hWnd, &ps); // the next frame paints everything anyway
        return 0;
    }
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// False once the window is gone.
bool Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

// Waits, still handling events, until the frame that began at start has lasted its 50 ms. False once the
// window is gone.
bool WaitForNextFrame(DWORD start, HANDLE hTimer) {
    for (;;) {
        if (!Pump())
            return false;
        const LONG left = static_cast<LONG>(start + kFrameMilliseconds - ::GetTickCount());
        if (left <= 0)
            return true;
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(left) * 10000; // relative, in 100 ns units
        if (hTimer && ::SetWaitableTimer(hTimer, &due, 0, nullptr, nullptr, FALSE))
            ::MsgWaitForMultipleObjectsEx(1, &hTimer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        else
            ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT,
                                          MWMO_INPUTAVAILABLE);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR commandLine, int) {
    const long seconds = std::strtol(commandLine, nullptr, 10);
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    Surface picture(x, y, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    HWND hWnd = ::CreateWindowExW(0, kClassName, L"Quillow Bench Reference", WS_POPUP, x, y, picture.Width(),
                                  picture.Height(), nullptr, nullptr, hInstance, nullptr);
    if (!hWnd)
        return 1;
    ::ShowWindow(hWnd, SW_SHOW);
    HDC hWindowDC = ::GetDC(hWnd);

    HANDLE hTimer =
        ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!hTimer)
        hTimer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);

    Trace trace;
    unsigned long long calls = 0;
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    bool running = true;
    while (running && (seconds <= 0 || static_cast<LONG>(::GetTickCount() - end) < 0)) {
        const DWORD start = ::GetTickCount();
        trace.Frame(calls);
        ::BitBlt(hWindowDC, 0, 0, picture.Width(), picture.Height(), picture.Handle(), 0, 0, SRCCOPY);
        ++calls;
        running = WaitForNextFrame(start, hTimer);
    }
    // The window's own DC (CS_OWNDC) goes with the window.
    if (::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
    if (hTimer)
        ::CloseHandle(hTimer);
    return 0;
}
