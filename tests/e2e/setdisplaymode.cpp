// Changes the display mode as another program or the user would while the saver runs, for the end-to-end
// tests: "setdisplaymode WIDTH HEIGHT" sets the primary display to that resolution for this session only,
// (ChangeDisplaySettings, which tells every window with WM_DISPLAYCHANGE); "setdisplaymode" alone puts the
// registry's mode back. Prints the result code (0 is success) and exits with 0 only on success.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    LONG result = 0;
    if (argc >= 3) {
        DEVMODEW mode = {};
        mode.dmSize = sizeof(mode);
        mode.dmPelsWidth = static_cast<DWORD>(std::atoi(argv[1]));
        mode.dmPelsHeight = static_cast<DWORD>(std::atoi(argv[2]));
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        result = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
    } else {
        result = ChangeDisplaySettingsW(nullptr, 0);
    }
    std::printf("%ld\n", static_cast<long>(result));
    std::fflush(stdout);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
