// The saver's host on Linux: it shows the saver window and carries out what the window asks of it. An X
// display has no system saver state, password service or taskbar for a display mode to change: XScreenSaver
// keeps the screen locked and the input to itself. What is left is the cursor, the snapshot file and the
// ways out: the program ends with exit code 0 when it was asked to end, with 1 after a failure it reported.
#pragma once

#include "scene/Form1.h"
#include "scene/SaverHost.h"
#include "scene/SaverSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class LinuxHost final : public SaverHost {
public:
    LinuxHost() = default;
    LinuxHost(const LinuxHost&) = delete;
    LinuxHost& operator=(const LinuxHost&) = delete;

    // Hides the cursor and loads the saver window with the settings; it runs until the saver ends.
    void StartSaver(const SaverSettings& settings);
    // The last resort of a saver that fails unexpectedly: the cursor back, the snapshot file deleted.
    void RestoreDesktop();

    void RememberSnapshotFile(const std::wstring& path) override;
    void DeleteSnapshotFile() override;
    void EnterSaverSession(HWND hSaverWindow) override;
    void HideEveryTaskbar() override;
    void CountMouseMove() override;
    void EndSaver() override;
    void EndSession() override;
    void ShowFatalError(const std::wstring& text) override;

private:
    // Gives back the cursor and the snapshot file, unloads the window, ends the program with the exit code.
    [[noreturn]] void LeaveAndExit(UINT exitCode);

    std::unique_ptr<Form1> m_SaverWindow;
    std::wstring m_SnapshotPath;
    bool m_CursorHidden = false;
    int32_t m_MoveCount = 0;
    int32_t m_MoveStartTime = 0;
    // Set once a way out has started: a second request meanwhile (a signal during the message) does nothing.
    bool m_Ending = false;
};
