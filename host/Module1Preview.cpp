// The preview: the saver in miniature in the window of the display settings, or the still picture where the
// scene cannot start.
#include "host/Module1.h"

#include "host/CommandLineSwitch.h"
#include "host/NumberText.h"
#include "host/PreviewRunner.h"
#include "host/PuzzleForm.h"
#include "platform/BorrowedDC.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"

namespace Module1 {

namespace {

constexpr int kPreviewCopyWidth = 160;
constexpr int kPreviewCopyHeight = 120;
constexpr int kPreviewPumps = 200;

void PumpEvents(int times) {
    for (int i = 0; i < times; ++i) {
        plat::DoEvents();
    }
}

void PaintPreview(HWND hWnd, HDC hPictureDC) {
    BorrowedDC window(hWnd);
    if (window.Handle()) {
        plat::BitBlt(window.Handle(), 0, 0, kPreviewCopyWidth, kPreviewCopyHeight, hPictureDC, 0, 0, SRCCOPY);
        // The window belongs to another process. Some systems queue drawing into such a window and drop the
        // queue when the process ends at once, as this one does; reading a pixel back waits for the copy.
        plat::GetPixel(window.Handle(), 0, 0);
    }
}

// The saver in miniature, moving, with the saved settings, until the window is gone. False when the scene
// cannot start.
bool AnimatePreview(HWND hWnd, const SaverSettings& settings) {
    PreviewRunner runner(hWnd, settings);
    if (!runner.Start()) {
        return false;
    }
    runner.Run();
    return true;
}

} // namespace

void RunPreview(const SaverSettings& settings) {
    // The handle follows the two letters of the switch and one separator. A handle that names no window,
    // 0 and a switch alone included, paints nothing: the screen's device context is no place for it.
    int32_t handle =
        NumberText::ReadWindowNumber(CommandLineSwitch::TextAfter(plat::CommandLineArguments(), 3));
    HWND hWnd = plat::WindowFromNumber(handle);
    if (plat::IsWindow(hWnd) && AnimatePreview(hWnd, settings)) {
        plat::ExitProcess(0);
    }
    // Where the scene cannot start, the still picture stands in for it.
    PuzzleForm puzzleForm;
    PumpEvents(kPreviewPumps);
    if (plat::IsWindow(hWnd)) {
        PaintPreview(hWnd, puzzleForm.Picture1());
    }
    PumpEvents(kPreviewPumps);
    plat::ExitProcess(0);
}

} // namespace Module1
