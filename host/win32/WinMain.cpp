// The program's entry point on Windows. Main runs the mode the switch asks for; a mode that leaves a window
// open (the about dialog, or a saver window whose frame loop ended) lives on in the event loop until no
// window is left.
#include "host/Module1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Module1::Main();
    plat::RunMessageLoop();
    return 0;
}
