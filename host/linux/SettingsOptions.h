// The saver's settings as options of the Linux program, in XScreenSaver's manner: `-clovers N`,
// `-speed PERCENT`, `-figure-seconds S` and `-monitors each|main|span`, each with one dash or two, as
// xscreensaver-settings writes them from the sliders and the list of quillow.xml. The options, their values
// and their usage lines come from the settings table.
#pragma once

#include "scene/SaverSettings.h"

#include <string>

class SettingsOptions {
public:
    enum class Outcome {
        NotASetting, // argv[i] names no setting: the caller reads it
        Taken,       // the setting is in the settings, i is on its value
        Wrong,       // the value is missing or wrong: error holds the line to show
    };

    // Reads the option at argv[i] and its value at argv[i + 1] into the settings when the option names a
    // setting. Numbers are whole and decimal; a sign, anything after the digits or a number too large is
    // wrong. The error names the option as given and the values it takes.
    static Outcome Read(int argc, const char* const* argv, int& i, SaverSettings& settings,
                        std::string& error);
    // The settings' options as a synopsis names them: "[-clovers N] ... [-monitors each|main|span]".
    static std::string Synopsis();
    // The usage text's lines of every setting, wrapped to the width (columns).
    static std::string Usage(size_t width);
};
