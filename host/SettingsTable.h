// The saver's settings, one row each: how the saver calls a setting, the registry value it is saved in on
// Windows, the option that gives it to the Linux program, the values it takes, its default and the words of
// its usage line. The registry store, the Linux program's options and their usage all read them here; the
// descriptions that XScreenSaver's settings and the manual page give are checked against them.
#pragma once

#include "scene/SaverSettings.h"

#include <string>
#include <vector>

// A word an option takes instead of a number: the value low + its place in the row's words.
struct SettingWord {
    const char* word;
    const char* meaning; // for the usage line
};

struct SettingRow {
    static constexpr int kNoOff = -1;

    const char* name;          // as SaverSettings names it
    const char* registryValue; // a REG_DWORD below the store's key
    const char* option;        // without its dash
    const char* argument;      // what the usage calls the option's value
    int low;
    int high;
    int defaultValue;
    // A value below low taken as well, meaning offMeaning (no figure at all); kNoOff for none. The option
    // also takes the numbers between off and low, as low.
    int off;
    const char* offMeaning;
    const char* unit;               // of the numbers, for the line that refuses a value; empty for none
    std::vector<SettingWord> words; // the words the option takes for low, low + 1, ...; none: a number
    const char* usage;              // what the setting does, for the usage line
    int (*get)(const SaverSettings& settings);
    void (*set)(SaverSettings& settings, int value);

    // A value the setting can hold: off, or low to high.
    bool Valid(long value) const {
        return (off != kNoOff && value == off) || (value >= low && value <= high);
    }
    // The lowest number the option takes: off where there is one.
    int OptionLow() const { return off != kNoOff ? off : low; }
    // The line of the usage text for the setting, wrapped to the width (columns) with the option and its
    // value in a column of their own.
    std::string UsageLine(size_t width) const;
};

// Every setting, in the order the usage text and the manual page give them.
const std::vector<SettingRow>& SettingsTable();
