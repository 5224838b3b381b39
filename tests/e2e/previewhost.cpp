// A stand-in for the preview window of the display settings: a plain window of the preview's size in a
// colour no picture uses. It prints its handle in decimal, then the screen position of its inner area, one
// per line, and stays until it is killed.
#include <windows.h>

#include <cstdio>

namespace {

const int kClientWidth = 152;
const int kClientHeight = 112;

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

} // namespace

int main() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
    windowClass.lpszClassName = L"QuillowPreviewHost";
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    // A popup without a frame: its inner area is the whole window, placed exactly where it is asked to be.
    HWND hWnd =
        CreateWindowExW(0, windowClass.lpszClassName, L"Quillow Preview Host", WS_POPUP | WS_VISIBLE, 100,
                        100, kClientWidth, kClientHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!hWnd) {
        return 1;
    }
    UpdateWindow(hWnd);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    std::printf("%lld\n%ld %ld\n", static_cast<long long>(reinterpret_cast<LONG_PTR>(hWnd)), origin.x,
                origin.y);
    std::fflush(stdout);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
