// The simulated system has no dialogs: the settings dialog only remembers that it was shown and by whom it
// was owned; tests drive its handlers as the Windows dialog's controls do.
#include "host/SettingsDialog.h"

struct SettingsDialog::Window {};

SettingsDialog::SettingsDialog(const SaverSettings& start) : m_choices(start) {}

SettingsDialog::~SettingsDialog() = default;

bool SettingsDialog::ShowModal(HWND hOwner) {
    m_bShown = true;
    m_hOwner = hOwner;
    return false;
}
