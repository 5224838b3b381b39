// The saver session: what a running saver changes in the system (the cursor, the system's saver state, the
// topmost place, the taskbars, the snapshot file), set up and undone side by side so that every way out
// undoes all of it.
#include "host/Module1.h"

#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"

#include <algorithm>
#include <vector>

namespace Module1 {

namespace {

void SetSaverState(UINT running) {
    DWORD zero = 0;
    plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, running, &zero, 0);
}

// The primary taskbar first, exactly as a single display has it; then those of the further displays, which
// are collected before any is changed, so that a change of z-order cannot disturb the enumeration.
void SetEveryTaskbar(UINT showOrHide) {
    State.TaskbarHandle = plat::FindWindowA("Shell_traywnd", "");
    plat::SetWindowPos(State.TaskbarHandle, nullptr, 0, 0, 0, 0, showOrHide);
    std::vector<HWND> secondary;
    for (HWND hWnd = plat::FindWindowExA(nullptr, nullptr, "Shell_SecondaryTrayWnd", nullptr);
         hWnd && std::find(secondary.begin(), secondary.end(), hWnd) == secondary.end();
         hWnd = plat::FindWindowExA(nullptr, hWnd, "Shell_SecondaryTrayWnd", nullptr)) {
        secondary.push_back(hWnd);
    }
    for (HWND hWnd : secondary) {
        plat::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, showOrHide);
    }
}

} // namespace

// The cursor has a display counter: it shows while the counter is not negative. Counting far past zero in
// either direction outweighs whatever another program added or took.
void HideCursorFully() {
    while (plat::ShowCursor(FALSE) >= -5) {
    }
}

void ShowCursorFully() {
    while (plat::ShowCursor(TRUE) <= 5) {
    }
}

void EnterSaverSession(HWND hSaverWindow) {
    if (PasswordOptionApplies()) {
        SetSaverState(1);
        plat::SetWindowPos(hSaverWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetEveryTaskbar(SWP_HIDEWINDOW);
}

void HideEveryTaskbar() {
    SetEveryTaskbar(SWP_HIDEWINDOW);
}

void TakeTopmostState(HWND hSaverWindow) {
    plat::SetWindowPos(hSaverWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void LeaveSaverSession(HWND hSaverWindow) {
    if (PasswordOptionApplies()) {
        SetSaverState(0);
        TakeTopmostState(hSaverWindow);
    }
    SetEveryTaskbar(SWP_SHOWWINDOW);
}

void RememberSnapshotFile(const std::wstring& sPath) {
    State.SnapshotPath = sPath;
}

void DeleteSnapshotFile() {
    if (!State.SnapshotPath.empty()) {
        plat::DeleteFileW(State.SnapshotPath);
        State.SnapshotPath.clear();
    }
}

void RestoreDesktop() {
    ShowCursorFully();
    LeaveSaverSession(SaverWindowHandle());
    DeleteSnapshotFile();
}

bool PasswordOptionApplies() {
    return State.PasswordEnabled != 0 && State.PlatformId != VER_PLATFORM_WIN32_NT;
}

} // namespace Module1
