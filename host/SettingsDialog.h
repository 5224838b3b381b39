// The settings dialog of the settings request ("/C"): a drop-down for the monitors, sliders for the clovers,
// the speed and the figure, a moving preview of the saver that follows every control at once, and OK,
// Cancel, Defaults and About... It starts from the saved settings and saves only on OK.
//
// The controls' meaning and the preview are the same on every side; the dialog window that shows them is
// the side's own.
#pragma once

#include "host/SettingsChoices.h"
#include "platform/Drawing.h"
#include "scene/PreviewScene.h"

#include <memory>

class SettingsDialog {
public:
    explicit SettingsDialog(const SaverSettings& start);
    ~SettingsDialog();
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Shows the dialog modal and returns once it is closed: owned by hOwner and centred over it, or, when
    // hOwner is 0, without an owner and centred on the screen. True when it was closed with OK.
    bool ShowModal(HWND hOwner);
    bool WasShown() const { return m_bShown; }
    HWND Owner() const { return m_hOwner; }
    const SettingsChoices& Choices() const { return m_choices; }

    // The moving preview of the settings the controls show, at the given size in pixels: made anew for a
    // new size, then started. Every change of the settings starts it again.
    void StartPreview(int width, int height);
    // The preview once StartPreview has made it, else nullptr.
    PreviewScene* Preview() const { return m_preview.get(); }

    // What the controls do, apart from moving values into and out of them. Each returns true when the
    // settings changed, and then the preview runs with the new ones.
    bool Monitors_Change(int index);
    bool Clovers_Change(int position);
    bool Speed_Change(int position);
    bool Figure_Change(int position);
    bool CmdDefaults_Click();
    // Saves the settings. False when they could not be saved; the dialog then stays open.
    bool CmdOK_Click();

private:
    // The dialog window and its preview, as the side that shows it keeps them.
    struct Window;

    bool Changed(bool changed);

    SettingsChoices m_choices;
    std::unique_ptr<PreviewScene> m_preview;
    std::unique_ptr<Window> m_window;
    bool m_bShown = false;
    HWND m_hOwner = nullptr;
};
