/*
 * Passes each control's new value to the choices and restarts the preview when they report a
 * change.
 */
#include "host/SettingsDialog.h"

bool SettingsDialog::Monitors_Change(int index) {
    return Changed(m_choices.ChooseMonitors(index));
}

bool SettingsDialog::Clovers_Change(int position) {
    return Changed(m_choices.ChooseClovers(position));
}

bool SettingsDialog::Speed_Change(int position) {
    return Changed(m_choices.ChooseSpeed(position));
}

bool SettingsDialog::Figure_Change(int position) {
    return Changed(m_choices.ChooseFigure(position));
}

bool SettingsDialog::CmdDefaults_Click() {
    return Changed(m_choices.Defaults());
}

bool SettingsDialog::CmdOK_Click() {
    return m_choices.Save();
}

void SettingsDialog::StartPreview(int width, int height) {
    // A scene of the same size is kept and only started again.
    if (!m_preview || m_preview->Width() != width || m_preview->Height() != height)
        m_preview = std::make_unique<PreviewScene>(width, height);
    m_preview->Start(m_choices.Settings());
}

// Before StartPreview has made a preview, a change just stays in m_choices, where StartPreview
// reads it later.
bool SettingsDialog::Changed(bool changed) {
    if (changed && m_preview)
        m_preview->Start(m_choices.Settings());
    return changed;
}
