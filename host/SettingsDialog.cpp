/*
 * Hands each control's value to m_choices and makes the resulting settings active only when
 * something changed; storing them is left to OK alone.
 */
#include "host/SettingsDialog.h"

#include "scene/SaverSettings.h"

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

// The preview's next scene runs with the settings the controls show.
bool SettingsDialog::Changed(bool changed) {
    // Done before returning, because the dialog's window restarts its preview as soon as it gets
    // true.
    if (changed)
        SetActiveSettings(m_choices.Settings());
    return changed;
}
