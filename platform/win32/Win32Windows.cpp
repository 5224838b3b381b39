// The saver window and the event pump.
#include "platform/Windowing.h"
#include "platform/win32/DisplayPowerNotice.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <cstring>

namespace plat {

namespace {

const wchar_t kSaverClass[] = L"QuillowSaverWindow";
// Where the saver window keeps its registration for display power notifications.
const wchar_t kDisplayStateProp[] = L"QuillowDisplayState";

const DWORD kNotifyWindowHandle = 0; // DEVICE_NOTIFY_WINDOW_HANDLE

using RegisterPowerSettingNotificationFn = HANDLE(WINAPI*)(HANDLE, const GUID*, DWORD);
using UnregisterPowerSettingNotificationFn = BOOL(WINAPI*)(HANDLE);

// Both exist from Windows Vista on; loaded at run time so that the saver starts where they do not. The
// system answers a registration at once with the current state. Where neither state can be had, the saver
// runs as if the displays were on.
void RegisterDisplayState(HWND hWnd) {
    auto registerFn = reinterpret_cast<RegisterPowerSettingNotificationFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "RegisterPowerSettingNotification")));
    if (!registerFn)
        return;
    HANDLE hNotify = registerFn(hWnd, &kSessionDisplayStatus, kNotifyWindowHandle);
    if (!hNotify)
        hNotify = registerFn(hWnd, &kConsoleDisplayState, kNotifyWindowHandle);
    if (hNotify)
        ::SetPropW(hWnd, kDisplayStateProp, hNotify);
}

void UnregisterDisplayState(HWND hWnd) {
    HANDLE hNotify = ::RemovePropW(hWnd, kDisplayStateProp);
    auto unregisterFn = reinterpret_cast<UnregisterPowerSettingNotificationFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "UnregisterPowerSettingNotification")));
    if (hNotify && unregisterFn)
        unregisterFn(hNotify);
}

void OnPowerBroadcast(WindowEvents* events, WPARAM wParam, LPARAM lParam) {
    bool on = true;
    if (ReadDisplayPowerNotice(wParam, lParam, on))
        events->OnDisplayPower(on);
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

LRESULT CALLBACK SaverWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* events = reinterpret_cast<WindowEvents*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!events)
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
        events->OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        events->OnMouseDown();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        events->OnKeyDown();
        return 0;
    case WM_TIMER:
        events->OnTimer(wParam);
        return 0;
    case WM_CLOSE:
        events->OnClose();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            events->OnEndSession();
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        events->OnDisplayChange();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        events->OnPaint();
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_POWERBROADCAST:
        OnPowerBroadcast(events, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        UnregisterDisplayState(hWnd);
        break;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        break;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

bool RegisterSaverClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // CS_OWNDC: the saver draws through one DC for its whole life. A window that is sized anew (the monitors
    // changed) shows its background colour all over until it is painted again.
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SaverWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hCursor = nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOWFRAME + 1));
    wc.lpszClassName = kSaverClass;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool IsDialogWindow(HWND hWnd) {
    wchar_t name[16] = {};
    return hWnd && ::GetClassNameW(hWnd, name, 16) && lstrcmpW(name, L"#32770") == 0;
}

// Dialog keys (Tab, Enter, Escape) go to the dialog they belong to; everything else to its window.
void Dispatch(MSG& msg) {
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (IsDialogWindow(root) && ::IsDialogMessageW(root, &msg))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

BOOL CALLBACK FindVisibleWindow(HWND hWnd, LPARAM found) {
    if (::IsWindowVisible(hWnd)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool AnyVisibleWindow() {
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

HWND CreateSaverWindow(WindowEvents* events, const std::wstring& title) {
    if (!RegisterSaverClass())
        return nullptr;
    const RECT screen = VirtualScreenRect();
    HWND hWnd = ::CreateWindowExW(0, kSaverClass, title.c_str(), WS_POPUP, screen.left, screen.top,
                                  screen.right - screen.left, screen.bottom - screen.top, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), events);
    if (hWnd)
        RegisterDisplayState(hWnd);
    return hWnd;
}

void ShowWindow(HWND hWnd) {
    ::ShowWindow(hWnd, SW_SHOW);
}
void UpdateWindow(HWND hWnd) {
    ::UpdateWindow(hWnd);
}
void DestroyWindow(HWND hWnd) {
    ::DestroyWindow(hWnd);
}
void TakeForeground(HWND hWnd) {
    ::SetForegroundWindow(hWnd);
    ::SetFocus(hWnd);
}
BOOL IsWindow(HWND hWnd) {
    return hWnd && ::IsWindow(hWnd);
}
BOOL GetClientRect(HWND hWnd, RECT* rect) {
    return hWnd && ::GetClientRect(hWnd, rect);
}
HWND WindowFromNumber(int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
}
void SetTimer(HWND hWnd, UINT_PTR id, UINT milliseconds) {
    ::SetTimer(hWnd, id, milliseconds, nullptr);
}
void KillTimer(HWND hWnd, UINT_PTR id) {
    ::KillTimer(hWnd, id);
}

namespace {

// However quiet the queue, the pump takes a message from it at least this often: the system judges whether a
// program still answers by how long ago it last did.
const DWORD kPeekAtLeastEvery = 1000;
DWORD lastPeek = 0; // the saver has one thread

} // namespace

// Nearly every pump of the frame loop finds the queue empty. Asking the queue's status then costs one trip to
// the system; a PeekMessage that finds nothing costs that and more (under wine it also gives up the
// processor). Everything that PeekMessage would deliver shows in the status: posted, sent and input
// messages, timers and paint requests.
void DoEvents() {
    const DWORD now = ::GetTickCount();
    if (HIWORD(::GetQueueStatus(QS_ALLINPUT)) == 0 && now - lastPeek < kPeekAtLeastEvery)
        return;
    lastPeek = now;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Wine times every wait in its server, to the millisecond, so there a wait's own time-out ends it on time.
// A timer would cost wine two more trips to its server each frame: one to set it, and one because a wait that
// an object ends makes the next wait announce anew which messages wake it.
bool WaitTimeOutsAreExact() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A wait's time-out follows the system timer's tick (15.6 ms by default), which would stretch 50 ms frames
// to 62 ms. A high-resolution waitable timer (Windows 10 1803 and later) ends the wait on time; where there
// is none, an ordinary waitable timer with a 1 ms system timer resolution for the life of the process. No
// timer where the time-outs themselves are exact.
HANDLE FrameTimer() {
    static HANDLE hTimer = nullptr;
    static bool made = false;
    if (!made) {
        made = true;
        if (WaitTimeOutsAreExact())
            return nullptr;
        hTimer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
        if (!hTimer) {
            ::timeBeginPeriod(1);
            hTimer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    return hTimer;
}

} // namespace

bool WaitForEvents(DWORD milliseconds) {
    HANDLE hTimer = FrameTimer();
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10000; // relative, in 100 ns units
    if (hTimer && ::SetWaitableTimer(hTimer, &due, 0, nullptr, nullptr, FALSE)) {
        // A timer left running by a wait that an event ended is simply set anew by the next wait.
        return ::MsgWaitForMultipleObjectsEx(1, &hTimer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
               WAIT_OBJECT_0;
    }
    return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
           WAIT_TIMEOUT;
}

void RunMessageLoop() {
    while (AnyVisibleWindow()) {
        MSG msg;
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            return;
        Dispatch(msg);
    }
}

} // namespace plat
