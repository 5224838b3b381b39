// What the saver window asks of the program that shows it: the saver session and its undoing, the life of
// the desktop snapshot file, and every way out. The host that creates the window hands it one of these, so
// the scene knows nothing of how a host starts or ends.
#pragma once

#include "platform/Drawing.h"

#include <string>

class SaverHost {
public:
    // The snapshot file, once its path is chosen and before it is written: every way out deletes it.
    virtual void RememberSnapshotFile(const std::wstring& path) = 0;
    // Deletes the remembered snapshot file, if any, and forgets it.
    virtual void DeleteSnapshotFile() = 0;
    // What a running saver changes in the system (saver state, topmost, taskbars), undone on the way out.
    virtual void EnterSaverSession(HWND hSaverWindow) = 0;
    // Hides every taskbar again, those of monitors that came since the session began included.
    virtual void HideEveryTaskbar() = 0;
    // One mouse movement that passed the window's filter.
    virtual void CountMouseMove() = 0;
    // Input or a close request: the saver ends, after the password check where it applies.
    virtual void EndSaver() = 0;
    // The user's session ends: the saver ends at once, without a password check.
    virtual void EndSession() = 0;
    // Shows the failure message above the saver window, then ends the saver.
    virtual void ShowFatalError(const std::wstring& text) = 0;

protected:
    ~SaverHost() = default;
};
