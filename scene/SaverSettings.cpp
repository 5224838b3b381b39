/*
 * Settings are equal when all four choices match; new ones must join.
 */
#include "scene/SaverSettings.h"

bool SaverSettings::operator==(const SaverSettings& other) const {
    return Monitors == other.Monitors && Clovers == other.Clovers && Speed == other.Speed &&
           FigureSeconds == other.FigureSeconds;
}
