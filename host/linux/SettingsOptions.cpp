#include "host/linux/SettingsOptions.h"

#include "host/SettingsTable.h"

#include <cstring>

namespace {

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

// What the number names after its range where the line refuses a value: its unit, and the meaning of off.
std::string Note(const SettingRow& row) {
    if (*row.unit == '\0')
        return "";
    std::string note = std::string(" (") + row.unit;
    if (row.off != SettingRow::kNoOff)
        note += "; " + std::to_string(row.off) + ": " + row.offMeaning;
    return note + ")";
}

SettingsOptions::Outcome ReadNumber(const SettingRow& row, int argc, const char* const* argv, int& i,
                                    SaverSettings& settings, std::string& error) {
    long value = 0;
    if (i + 1 >= argc || !ReadWhole(argv[i + 1], row.OptionLow(), row.high, value)) {
        error = WrongLine(argv[i],
                          "a whole number from " + std::to_string(row.OptionLow()) + " to " +
                              std::to_string(row.high) + Note(row),
                          argc, argv, i);
        return SettingsOptions::Outcome::Wrong;
    }
    // A slider from off to the highest value passes every whole number between, those below low too:
    // they are taken as low rather than refused.
    if (!row.Valid(value))
        value = row.low;
    row.set(settings, static_cast<int>(value));
    ++i;
    return SettingsOptions::Outcome::Taken;
}

// "each, main or span", or with another separator "each|main|span".
std::string WordList(const SettingRow& row, const char* separator = ", ", const char* last = " or ") {
    std::string list;
    for (size_t i = 0; i < row.words.size(); ++i)
        list += std::string(i == 0 ? "" : (i + 1 == row.words.size() ? last : separator)) + row.words[i].word;
    return list;
}

SettingsOptions::Outcome ReadWord(const SettingRow& row, int argc, const char* const* argv, int& i,
                                  SaverSettings& settings, std::string& error) {
    if (i + 1 < argc) {
        for (size_t w = 0; w < row.words.size(); ++w) {
            if (std::strcmp(argv[i + 1], row.words[w].word) == 0) {
                row.set(settings, row.low + static_cast<int>(w));
                ++i;
                return SettingsOptions::Outcome::Taken;
            }
        }
    }
    error = WrongLine(argv[i], WordList(row), argc, argv, i);
    return SettingsOptions::Outcome::Wrong;
}

} // namespace

SettingsOptions::Outcome SettingsOptions::Read(int argc, const char* const* argv, int& i,
                                               SaverSettings& settings, std::string& error) {
    const char* name = NameOf(argv[i]);
    if (name == nullptr)
        return Outcome::NotASetting;
    for (const SettingRow& row : SettingsTable()) {
        if (std::strcmp(name, row.option) != 0)
            continue;
        return row.words.empty() ? ReadNumber(row, argc, argv, i, settings, error)
                                 : ReadWord(row, argc, argv, i, settings, error);
    }
    return Outcome::NotASetting;
}

std::string SettingsOptions::Synopsis() {
    std::string synopsis;
    for (const SettingRow& row : SettingsTable()) {
        synopsis += synopsis.empty() ? "[-" : " [-";
        synopsis +=
            std::string(row.option) + " " + (row.words.empty() ? row.argument : WordList(row, "|", "|"));
        synopsis += "]";
    }
    return synopsis;
}

std::string SettingsOptions::Usage(size_t width) {
    std::string usage;
    for (const SettingRow& row : SettingsTable())
        usage += row.UsageLine(width);
    return usage;
}
