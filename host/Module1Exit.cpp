// Every way out of the saver: input and close requests, the end of the user's session, a failure. Each runs
// the password check where the saver must, gives back what the session changed and ends the program.
#include "host/Module1.h"

#include "host/MouseMoveRun.h"
#include "platform/ProcessFilesTime.h"
#include "platform/SaverServices.h"
#include "platform/Windowing.h"
#include "scene/AppTitle.h"
#include "scene/Form1.h"

namespace Module1 {

namespace {

// Marks the way out as running for as long as it runs, however it is left.
class WayOutRunning {
public:
    WayOutRunning() { State.Ending = true; }
    ~WayOutRunning() {
        State.Ending = false;
        State.SessionEnded = false;
    }
    WayOutRunning(const WayOutRunning&) = delete;
    WayOutRunning& operator=(const WayOutRunning&) = delete;
};

bool PasswordGiven() {
    BOOL passed = plat::VerifyScreenSavePwd(SaverWindowHandle());
    return (passed & 0xFFFF) != 0 || State.SessionEnded;
}

// Everything the saver changed goes back, then the program ends.
[[noreturn]] void LeaveAndExit() {
    LeaveSaverSession(SaverWindowHandle());
    // Now, not in a destructor: the process ends below at once, without unwinding.
    DeleteSnapshotFile();
    // The object stays: the call stack may still be inside one of its handlers.
    if (State.SaverWindow) {
        State.SaverWindow->Unload();
    }
    plat::ExitProcess(0);
}

} // namespace

void CountMouseMove() {
    if (CountMoveOfRun(State.MoveCount, State.MoveStartTime, plat::TimeOfDaySeconds())) {
        EndSaver();
    }
}

void EndSaver() {
    if (State.Ending) {
        return;
    }
    WayOutRunning running;
    ShowCursorFully();
    if (PasswordOptionApplies() && !PasswordGiven()) {
        HideCursorFully();
        if (State.SaverWindow) {
            State.SaverWindow->Show();
        }
        return;
    }
    LeaveAndExit();
}

void EndSession() {
    if (State.Ending) {
        // Inside the password dialog. Once this returns the system may end the process at any moment, so
        // everything goes back now; the dialog's answer no longer matters.
        State.SessionEnded = true;
        LeaveSaverSession(SaverWindowHandle());
        DeleteSnapshotFile();
        return;
    }
    WayOutRunning running;
    ShowCursorFully();
    LeaveAndExit();
}

void ShowFatalError(const std::wstring& sErrorText) {
    TakeTopmostState(SaverWindowHandle());
    ShowCursorFully();
    // Owned by the saver window, the message stays above it, and the saver's own input cannot end the
    // program while the message is still unread.
    plat::MessageBoxW(SaverWindowHandle(), sErrorText, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    EndSaver();
}

} // namespace Module1
