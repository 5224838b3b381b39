// What the settings dialog's controls stand for, kept apart from the controls: the drop-down's entries, the
// sliders' ranges and the texts beside them, the settings the controls hold now, and what Defaults and OK
// do with them. The dialog only moves values between this and its controls.
#pragma once

#include "scene/SaverSettings.h"

#include <string>
#include <vector>

class SettingsChoices {
public:
    // The figure slider: its lowest position is Never, every other one is that many seconds.
    static constexpr int kFigurePositionMin = SaverSettings::kFigureSecondsMin - 1;
    static constexpr int kFigurePositionMax = SaverSettings::kFigureSecondsMax;

    // The Monitors drop-down's entries, in the order of MonitorChoice.
    static const std::vector<std::wstring>& MonitorEntries();
    static std::wstring CloversText(int clovers);
    static std::wstring SpeedText(int percent);
    static std::wstring FigureText(int seconds);
    static int FigurePosition(int seconds);
    static int FigureSecondsAt(int position);

    explicit SettingsChoices(const SaverSettings& start) : m_settings(start) {}

    const SaverSettings& Settings() const { return m_settings; }
    int MonitorsIndex() const { return static_cast<int>(m_settings.Monitors); }

    // A control moved. A value out of its range is taken as the nearest end. True when the settings changed.
    bool ChooseMonitors(int index);
    bool ChooseClovers(int position);
    bool ChooseSpeed(int position);
    bool ChooseFigure(int position);
    // Every setting back to its default; nothing is saved. True when the settings changed.
    bool Defaults();
    // Stores the settings as they are now (OK). False when they could not be stored.
    bool Save() const;

private:
    bool Change(const SaverSettings& next);

    SaverSettings m_settings;
};
