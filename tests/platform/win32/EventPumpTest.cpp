// The event pump leaves the queue alone when its status shows nothing there; whatever kind of message is
// waiting, the status shows it and the pump handles it, also right after a pump that found the queue empty.
#include "platform/Windowing.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const UINT kPosted = WM_APP + 1;
const UINT kSent = WM_APP + 2;
const DWORD kLongEnough = 10000; // a wait for what must come; only a broken system runs into it

int timerCalls = 0;
UINT_PTR timerId = 0;
int sentCalls = 0;
std::thread sender;

void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++timerCalls;
}

LRESULT CALLBACK CountSent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSent) {
        ++sentCalls;
        return 0;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Blocks until the queue holds a message of the given kinds, without taking it.
bool WaitForQueued(UINT kinds) {
    while (HIWORD(::GetQueueStatus(kinds)) == 0) {
        if (::MsgWaitForMultipleObjectsEx(0, nullptr, kLongEnough, kinds, MWMO_INPUTAVAILABLE) ==
            WAIT_TIMEOUT)
            return false;
    }
    return true;
}

TEST(EventPump, HandlesEveryKindOfMessageRightAfterAPumpThatFoundNothing) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountSent;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuillowEventPumpTest";
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);

    struct Case {
        const char* name;
        bool needsWindow;
        // Puts a message of its kind into the queue and returns once it is there.
        bool (*bring)(HWND hWnd);
        // Whether the pump handled it.
        bool (*handled)();
    };
    const Case cases[] = {
        {"a posted message", false,
         [](HWND) {
             return ::PostThreadMessageW(::GetCurrentThreadId(), kPosted, 0, 0) &&
                    WaitForQueued(QS_POSTMESSAGE);
         },
         [] {
             MSG msg;
             return !::PeekMessageW(&msg, nullptr, kPosted, kPosted, PM_NOREMOVE);
         }},
        {"a timer that fell due", false,
         [](HWND) {
             timerCalls = 0;
             timerId = ::SetTimer(nullptr, 0, 1, CountTimer);
             return timerId != 0 && WaitForQueued(QS_TIMER);
         },
         [] { return timerCalls > 0; }},
        {"a message sent from another thread", true,
         [](HWND hWnd) {
             sentCalls = 0;
             sender = std::thread([hWnd] {
                 DWORD_PTR result = 0;
                 ::SendMessageTimeoutW(hWnd, kSent, 0, 0, SMTO_NORMAL, kLongEnough, &result);
             });
             return WaitForQueued(QS_SENDMESSAGE);
         },
         [] { return sentCalls > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsWindow && !hWnd)
            continue;     // no window without a display
        plat::DoEvents(); // the queue is empty now, and the pump looked at it a moment ago
        ASSERT_TRUE(c.bring(hWnd));
        plat::DoEvents();
        EXPECT_TRUE(c.handled());
    }
    if (timerId)
        ::KillTimer(nullptr, timerId);
    if (sender.joinable())
        sender.join();
    if (hWnd)
        ::DestroyWindow(hWnd);
}

} // namespace
