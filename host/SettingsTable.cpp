/*
 * Holds the table of settings and turns a row into its wrapped line of usage text. The wording is
 * first built as one long string, then split at blanks and laid out in a column beside the option.
 * Both steps read only the row, so a changed range, default or word shows in the usage without
 * further edits.
 */
#include "host/SettingsTable.h"

#include <algorithm>
#include <sstream>

namespace {

// Where the usage line's words begin, after the option and its value.
const size_t kUsageColumn = 22;

// A row without words gives its range and default; one with words lists them, each with its
// meaning in brackets.
std::string Words(const SettingRow& row) {
    std::string text = row.usage;
    if (row.words.empty()) {
        text += ", " + std::to_string(row.low) + " to " + std::to_string(row.high) + " (default " +
                std::to_string(row.defaultValue) + ")";
        if (row.off != SettingRow::kNoOff) {
            text += "; " + std::to_string(row.off) + ": " + row.offMeaning;
            // Only a gap of exactly one number between off and low is explained: with off 0 and
            // low 2, the text adds "(1 counts as 2)".
            if (row.low - row.off == 2)
                text += " (" + std::to_string(row.off + 1) + " counts as " + std::to_string(row.low) + ")";
        }
        return text;
    }
    text += ":";
    for (size_t i = 0; i < row.words.size(); ++i) {
        text += i == 0 ? " " : (i + 1 == row.words.size() ? " or " : ", ");
        text += std::string(row.words[i].word) + " (" + row.words[i].meaning;
        // A word's value is low plus its index, so this finds the default's word.
        if (row.low + static_cast<int>(i) == row.defaultValue)
            text += ", the default";
        text += ")";
    }
    return text;
}

} // namespace

std::string SettingRow::UsageLine(size_t width) const {
    std::string line = std::string("  -") + option + " " + argument;
    // Pads to column 22, but leaves at least one blank after a longer option: "  -figure-seconds
    // S" has 19 characters and gets three.
    line.resize(std::max(line.size() + 1, kUsageColumn), ' ');
    size_t lineStart = 0;
    bool first = true;
    std::istringstream words(Words(*this));
    std::string word;
    while (words >> word) {
        // Counts the columns used since lineStart, one blank and the word. The first word is
        // exempt, so it stays beside its option however narrow the width is.
        if (!first && line.size() - lineStart + 1 + word.size() > width) {
            line += "\n" + std::string(kUsageColumn, ' ');
            // The indent belongs to the new line's width, so lineStart points just after the line
            // break: at width 79, 57 columns remain for words.
            lineStart = line.size() - kUsageColumn;
            first = true;
        }
        if (!first)
            line += " ";
        line += word;
        first = false;
    }
    return line + "\n";
}

const std::vector<SettingRow>& SettingsTable() {
    using S = SaverSettings;
    // Built on the first call and kept until the program ends, so callers may hold references to
    // rows. The values fill SettingRow by position and must follow its member order; the words of
    // Monitors must follow the order of MonitorChoice.
    static const std::vector<SettingRow> table = {
        {"Clovers",
         "Clovers",
         "clovers",
         "N",
         S::kCloversMin,
         S::kCloversMax,
         S::kCloversDefault,
         SettingRow::kNoOff,
         "",
         "",
         {},
         "how many clovers drift",
         [](const S& s) { return s.Clovers; },
         [](S& s, int value) { s.Clovers = value; }},
        {"Speed",
         "Speed",
         "speed",
         "PERCENT",
         S::kSpeedMin,
         S::kSpeedMax,
         S::kSpeedDefault,
         SettingRow::kNoOff,
         "",
         "percent",
         {},
         "the pace of the clovers and the walking figure against the designed one",
         [](const S& s) { return s.Speed; },
         [](S& s, int value) { s.Speed = value; }},
        {"FigureSeconds",
         "FigureSeconds",
         "figure-seconds",
         "S",
         S::kFigureSecondsMin,
         S::kFigureSecondsMax,
         S::kFigureSecondsDefault,
         S::kFigureSecondsNever,
         "never",
         "seconds",
         {},
         "the figure comes every S seconds",
         [](const S& s) { return s.FigureSeconds; },
         [](S& s, int value) { s.FigureSeconds = value; }},
        {"Monitors",
         "Monitors",
         "monitors",
         "WHICH",
         static_cast<int>(MonitorChoice::Each),
         static_cast<int>(MonitorChoice::Span),
         static_cast<int>(MonitorChoice::Each),
         SettingRow::kNoOff,
         "",
         "",
         {{"each", "a scene on every monitor"},
          {"main", "the main monitor only, the others black"},
          {"span", "one scene across all of them"}},
         "where the window covers several monitors",
         [](const S& s) { return static_cast<int>(s.Monitors); },
         [](S& s, int value) { s.Monitors = static_cast<MonitorChoice>(value); }},
    };
    return table;
}
