#include "host/linux/LinuxHost.h"

#include "host/MouseMoveRun.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "scene/AppTitle.h"

void LinuxHost::StartSaver(const SaverSettings& settings) {
    // The cursor counter is this process's own: one step below zero hides it in every window of the saver.
    plat::ShowCursor(FALSE);
    m_CursorHidden = true;
    m_SaverWindow = std::make_unique<Form1>(*this, settings);
    m_SaverWindow->Load();
    m_SaverWindow->Show();
}

void LinuxHost::RestoreDesktop() {
    if (m_CursorHidden) {
        plat::ShowCursor(TRUE);
        m_CursorHidden = false;
    }
    DeleteSnapshotFile();
}

void LinuxHost::RememberSnapshotFile(const std::wstring& path) {
    m_SnapshotPath = path;
}

void LinuxHost::DeleteSnapshotFile() {
    if (!m_SnapshotPath.empty()) {
        plat::DeleteFileW(m_SnapshotPath);
        m_SnapshotPath.clear();
    }
}

void LinuxHost::EnterSaverSession(HWND) {}

void LinuxHost::HideEveryTaskbar() {}

void LinuxHost::CountMouseMove() {
    if (CountMoveOfRun(m_MoveCount, m_MoveStartTime, plat::TimeOfDaySeconds())) {
        EndSaver();
    }
}

void LinuxHost::EndSaver() {
    if (m_Ending) {
        return;
    }
    m_Ending = true;
    LeaveAndExit(0);
}

void LinuxHost::EndSession() {
    EndSaver();
}

void LinuxHost::ShowFatalError(const std::wstring& text) {
    if (m_Ending) {
        return;
    }
    RestoreDesktop();
    HWND hSaverWindow = m_SaverWindow ? m_SaverWindow->hWnd() : nullptr;
    plat::MessageBoxW(hSaverWindow, text, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    m_Ending = true;
    // The saver could not run: no success.
    LeaveAndExit(1);
}

void LinuxHost::LeaveAndExit(UINT exitCode) {
    RestoreDesktop();
    // The object stays: the call stack may still be inside one of its handlers.
    if (m_SaverWindow) {
        m_SaverWindow->Unload();
    }
    plat::ExitProcess(exitCode);
}
