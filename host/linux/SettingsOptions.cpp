#include "host/linux/SettingsOptions.h"

#include <cstring>

namespace {

// A setting given as a whole number: its option (without dashes), the values it takes, a word on their
// unit for the error line, and where it goes.
struct NumberOption {
    const char* name;
    long low;
    long high;
    const char* unit;
    int SaverSettings::*setting;
};

const NumberOption kNumberOptions[] = {
    {"clovers", SaverSettings::kCloversMin, SaverSettings::kCloversMax, "", &SaverSettings::Clovers},
    {"speed", SaverSettings::kSpeedMin, SaverSettings::kSpeedMax, " (percent)", &SaverSettings::Speed},
    // A slider from "Never" to two minutes passes every whole number between, 1 too: that one is taken as
    // the shortest period rather than refused.
    {"figure-seconds", SaverSettings::kFigureSecondsNever, SaverSettings::kFigureSecondsMax,
     " (seconds; 0: never)", &SaverSettings::FigureSeconds},
};

struct MonitorsValue {
    const char* name;
    MonitorChoice choice;
};

const MonitorsValue kMonitorsValues[] = {
    {"each", MonitorChoice::Each},
    {"main", MonitorChoice::Main},
    {"span", MonitorChoice::Span},
};

// The option's name without its one or two dashes; null when the argument is no option.
const char* NameOf(const char* arg) {
    if (arg[0] != '-')
        return nullptr;
    return arg[1] == '-' ? arg + 2 : arg + 1;
}

// Digits only, and no more than high: a sign, a space, a point or any other character is wrong. Stopping
// as soon as the number passes high keeps it far from overflowing.
bool ReadWhole(const char* text, long low, long high, long& value) {
    if (*text == '\0')
        return false;
    value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
        if (value > high)
            return false;
    }
    return value >= low;
}

std::string WrongLine(const char* option, const std::string& takes, int argc, const char* const* argv,
                      int i) {
    std::string line = std::string(option) + " takes " + takes;
    if (i + 1 < argc)
        line += std::string(", not \"") + argv[i + 1] + "\"";
    return line;
}

SettingsOptions::Outcome ReadNumber(const NumberOption& option, int argc, const char* const* argv, int& i,
                                    SaverSettings& settings, std::string& error) {
    long value = 0;
    if (i + 1 >= argc || !ReadWhole(argv[i + 1], option.low, option.high, value)) {
        error = WrongLine(argv[i],
                          "a whole number from " + std::to_string(option.low) + " to " +
                              std::to_string(option.high) + option.unit,
                          argc, argv, i);
        return SettingsOptions::Outcome::Wrong;
    }
    if (option.setting == &SaverSettings::FigureSeconds && value != SaverSettings::kFigureSecondsNever &&
        value < SaverSettings::kFigureSecondsMin)
        value = SaverSettings::kFigureSecondsMin;
    settings.*option.setting = static_cast<int>(value);
    ++i;
    return SettingsOptions::Outcome::Taken;
}

SettingsOptions::Outcome ReadMonitors(int argc, const char* const* argv, int& i, SaverSettings& settings,
                                      std::string& error) {
    if (i + 1 < argc) {
        for (const MonitorsValue& value : kMonitorsValues) {
            if (std::strcmp(argv[i + 1], value.name) == 0) {
                settings.Monitors = value.choice;
                ++i;
                return SettingsOptions::Outcome::Taken;
            }
        }
    }
    error = WrongLine(argv[i], "each, main or span", argc, argv, i);
    return SettingsOptions::Outcome::Wrong;
}

} // namespace

SettingsOptions::Outcome SettingsOptions::Read(int argc, const char* const* argv, int& i,
                                               SaverSettings& settings, std::string& error) {
    const char* name = NameOf(argv[i]);
    if (name == nullptr)
        return Outcome::NotASetting;
    for (const NumberOption& option : kNumberOptions) {
        if (std::strcmp(name, option.name) == 0)
            return ReadNumber(option, argc, argv, i, settings, error);
    }
    if (std::strcmp(name, "monitors") == 0)
        return ReadMonitors(argc, argv, i, settings, error);
    return Outcome::NotASetting;
}
