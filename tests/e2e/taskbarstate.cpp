// Prints whether the taskbar window is visible ("visible", "hidden" or "none"), for the end-to-end tests.
// With --stay it prints nothing and waits until killed: a wine session (and the taskbar with it) ends when
// its last program does, so a test keeps one running while it looks at the taskbar.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) {
        Sleep(INFINITE);
        return 0;
    }
    HWND taskbar = FindWindowA("Shell_traywnd", "");
    std::puts(!taskbar ? "none" : IsWindowVisible(taskbar) ? "visible" : "hidden");
    return 0;
}
