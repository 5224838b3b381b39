#include "scene/SaverSettings.h"

bool SaverSettings::IsValidMonitors(long value) {
    return value >= static_cast<long>(MonitorChoice::Each) && value <= static_cast<long>(MonitorChoice::Span);
}

bool SaverSettings::IsValidClovers(long value) {
    return value >= kCloversMin && value <= kCloversMax;
}

bool SaverSettings::IsValidSpeed(long value) {
    return value >= kSpeedMin && value <= kSpeedMax;
}

bool SaverSettings::IsValidFigureSeconds(long value) {
    return value == kFigureSecondsNever || (value >= kFigureSecondsMin && value <= kFigureSecondsMax);
}

bool SaverSettings::operator==(const SaverSettings& other) const {
    return Monitors == other.Monitors && Clovers == other.Clovers && Speed == other.Speed &&
           FigureSeconds == other.FigureSeconds;
}
