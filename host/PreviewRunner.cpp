/*
 * Plays the scene inside a window that belongs to someone else, sized from its client area at
 * construction. Start must succeed before Run, which draws a frame, handles messages and waits,
 * until the window is gone or a frame fails.
 */
#include "host/PreviewRunner.h"

#include "platform/BorrowedDC.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "scene/WaitUntilTick.h"

namespace {

RECT ClientRect(HWND hWnd) {
    RECT rect = {};
    if (!plat::GetClientRect(hWnd, &rect))
        rect = RECT{};
    return rect;
}

} // namespace

PreviewRunner::PreviewRunner(HWND hWnd, const SaverSettings& settings)
    : m_hWnd(hWnd), m_Settings(settings), m_Scene(ClientWidth(hWnd), ClientHeight(hWnd)) {}

int PreviewRunner::ClientWidth(HWND hWnd) {
    const RECT rect = ClientRect(hWnd);
    return rect.right - rect.left;
}

int PreviewRunner::ClientHeight(HWND hWnd) {
    const RECT rect = ClientRect(hWnd);
    return rect.bottom - rect.top;
}

bool PreviewRunner::Start() {
    return plat::IsWindow(m_hWnd) && m_Scene.Start(m_Settings);
}

void PreviewRunner::Run() {
    while (plat::IsWindow(m_hWnd)) {
        // Taken before drawing, so the time spent on the frame counts towards its interval.
        const int32_t start = static_cast<int32_t>(plat::GetTickCount());
        {
            // The inner block ends the borrow before messages are handled and the wait begins.
            BorrowedDC window(m_hWnd);
            if (!window.Handle() || !m_Scene.Step(window.Handle(), 0, 0))
                return;
        }
        ++m_Frames;
        plat::DoEvents();
        WaitUntilTick(TickAfter(start, PreviewScene::kFrameMilliseconds));
    }
}
