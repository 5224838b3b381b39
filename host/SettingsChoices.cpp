/*
 * Holds the settings being edited and translates between them and the texts and positions that
 * stand for them. Each Choose method alters one field of a copy, forced into its range, and passes
 * the copy to Change, which keeps it and tells whether anything differs. Edits stay in memory
 * until Save writes them.
 */
#include "host/SettingsChoices.h"

#include "host/SettingsStore.h"

#include <algorithm>

namespace {

constexpr int kSecondsPerMinute = 60;

} // namespace

// ChooseMonitors turns an index straight into a MonitorChoice, so the order of these texts must
// follow the values of that type.
const std::vector<std::wstring>& SettingsChoices::MonitorEntries() {
    static const std::vector<std::wstring> entries = {
        L"A scene on every monitor",
        L"The main monitor only",
        L"One scene across all monitors",
    };
    return entries;
}

std::wstring SettingsChoices::CloversText(int clovers) {
    return std::to_wstring(clovers);
}

std::wstring SettingsChoices::SpeedText(int percent) {
    return std::to_wstring(percent) + L"%";
}

// Leaves out a part that is zero: 45 gives "Every 45 s", 120 "Every 2 min", 90 "Every 1 min 30 s".
std::wstring SettingsChoices::FigureText(int seconds) {
    if (seconds == SaverSettings::kFigureSecondsNever)
        return L"Never";
    const int minutes = seconds / kSecondsPerMinute;
    const int rest = seconds % kSecondsPerMinute;
    if (minutes == 0)
        return L"Every " + std::to_wstring(seconds) + L" s";
    std::wstring text = L"Every " + std::to_wstring(minutes) + L" min";
    if (rest != 0)
        text += L" " + std::to_wstring(rest) + L" s";
    return text;
}

// "Never" takes the lowest position; any other value is its own position, once clamped.
int SettingsChoices::FigurePosition(int seconds) {
    if (seconds == SaverSettings::kFigureSecondsNever)
        return kFigurePositionMin;
    return std::clamp(seconds, SaverSettings::kFigureSecondsMin, SaverSettings::kFigureSecondsMax);
}

// The way back from FigurePosition: the lowest position, or anything below it, means never.
int SettingsChoices::FigureSecondsAt(int position) {
    const int clamped = std::clamp(position, kFigurePositionMin, kFigurePositionMax);
    return clamped == kFigurePositionMin ? SaverSettings::kFigureSecondsNever : clamped;
}

bool SettingsChoices::ChooseMonitors(int index) {
    SaverSettings next = m_settings;
    // Clamped before the cast, so an index outside the list cannot become an undefined choice.
    next.Monitors = static_cast<MonitorChoice>(
        std::clamp(index, static_cast<int>(MonitorChoice::Each), static_cast<int>(MonitorChoice::Span)));
    return Change(next);
}

bool SettingsChoices::ChooseClovers(int position) {
    SaverSettings next = m_settings;
    next.Clovers = std::clamp(position, SaverSettings::kCloversMin, SaverSettings::kCloversMax);
    return Change(next);
}

bool SettingsChoices::ChooseSpeed(int position) {
    SaverSettings next = m_settings;
    next.Speed = std::clamp(position, SaverSettings::kSpeedMin, SaverSettings::kSpeedMax);
    return Change(next);
}

bool SettingsChoices::ChooseFigure(int position) {
    SaverSettings next = m_settings;
    next.FigureSeconds = FigureSecondsAt(position);
    return Change(next);
}

// False when the settings already equal the defaults.
bool SettingsChoices::Defaults() {
    return Change(SaverSettings{});
}

bool SettingsChoices::Save() const {
    return SettingsStore::Write(m_settings);
}

bool SettingsChoices::Change(const SaverSettings& next) {
    if (next == m_settings)
        return false;
    m_settings = next;
    return true;
}
