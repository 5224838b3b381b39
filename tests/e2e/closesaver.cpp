// Asks the running saver to end the way another program or the system would, for the end-to-end tests:
// "close" posts WM_CLOSE to the saver window; "endsession" sends WM_QUERYENDSESSION (printing the answer,
// 1 for yes) and then WM_ENDSESSION with wParam TRUE. Prints "none" and exits with 1 when no saver window
// is found.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    HWND saver = FindWindowW(L"QuillowSaverWindow", nullptr);
    if (!saver) {
        std::puts("none");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "endsession") == 0) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(saver, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
        std::printf("%lu\n", static_cast<unsigned long>(answer));
        std::fflush(stdout);
        // The saver ends while it handles this, so no answer comes back.
        SendMessageTimeoutW(saver, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
        return 0;
    }
    return PostMessageW(saver, WM_CLOSE, 0, 0) ? 0 : 1;
}
