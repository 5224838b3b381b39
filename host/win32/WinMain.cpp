// The program's entry point on Windows. Main runs the mode the switch asks for; a mode that leaves a window
// open (a saver window whose frame loop ended) lives on in the event loop until no
// window is left.
#include "host/Module1.h"
#include "host/RandomSeed.h"
#include "platform/Windowing.h"

#include <windows.h>

namespace {

// A crash must not leave the user without cursor or taskbars, nor leave the desktop snapshot behind.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
    Module1::RestoreDesktop();
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ::SetUnhandledExceptionFilter(OnUnhandledException);
    // Before any window: the saver covers every monitor in physical pixels, each at its own scale.
    plat::MakeProcessDpiAware();
    RandomSeed::FixFromEnvironment();
    try {
        Module1::Main();
        plat::RunMessageLoop();
    } catch (...) {
        Module1::RestoreDesktop();
        return 1;
    }
    return 0;
}
