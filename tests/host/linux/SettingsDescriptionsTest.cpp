// What XScreenSaver's settings description (quillow.xml) and the manual page say of the settings, against
// the settings table: every option there, with its range, its default and its words, and no other.
#include "host/SettingsTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the XML description and the manual page from the source tree as plain text and checks them
// against the rows of SettingsTable. Elements and Attribute pick the XML apart with regular
// expressions, while Roff and Paragraph find an option's entry in the manual. A row without words
// is numeric and belongs to a slider; a row with words belongs to a list. The XML is checked in
// both directions, the manual only from the table's side. A file that cannot be opened gives an
// empty text, which both tests refuse before anything else.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A missing attribute and an empty one both give an empty string. The name becomes part of a
// pattern, so it must hold no characters that are special there.
std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch found;
    // The white space before the name and the equals sign right after it make the name match as a
    // whole: "arg" does not find "arg-set".
    const std::regex attribute("\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(element, found, attribute) ? found[1].str() : "";
}

// Every element of the kind: its whole text, from < to its end (a select: to </select>).
std::vector<std::string> Elements(const std::string& xml, const std::string& kind) {
    // A list may run over several lines, so its pattern uses [\s\S], which also matches line ends,
    // and the lazy *? stops at the first closing tag instead of swallowing the next list. Elements
    // of other kinds have to close themselves with "/>".
    const std::regex element(kind == "select" ? "<select\\s[^>]*>[\\s\\S]*?</select>"
                                              : "<" + kind + "\\s[^>]*/>");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// The option as the manual page writes it: every dash escaped.
std::string Roff(const std::string& text) {
    std::string escaped;
    // "figure-seconds" becomes "figure\-seconds".
    for (char c : text)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// The text of the manual's paragraph (a .TP entry of OPTIONS) whose tag line starts with the given text,
// tag line included; empty when there is none.
std::string Paragraph(const std::string& manual, const std::string& tagStart) {
    // Two flags carry the state from line to line: tag is true just for the line after a .TP, and
    // inside is true while the lines belong to the wanted entry.
    std::istringstream lines(manual);
    std::string line;
    std::string paragraph;
    bool tag = false;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (tag) {
            // The tag line is not skipped: it goes on to the append below and becomes the first
            // line of the result.
            inside = line.rfind(tagStart, 0) == 0;
            tag = false;
        } else if (line.rfind(".TP", 0) == 0 || line.rfind(".PP", 0) == 0 || line.rfind(".SH", 0) == 0) {
            // The next macro line ends the entry, so the first match wins. An entry that runs to
            // the end of the file is returned after the loop.
            if (inside)
                return paragraph;
            tag = line.rfind(".TP", 0) == 0;
            continue;
        }
        // The line end is put back because getline removes it, and the search for a word's meaning
        // relies on it to find the start of a line.
        if (inside)
            paragraph += line + "\n";
    }
    return paragraph;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The macro has to expand to a quoted string, since it is joined with the literal after it.
const std::string kXml = ReadText(QUILLOW_SOURCE_DIR "/installer/linux/quillow.xml");
const std::string kManual = ReadText(QUILLOW_SOURCE_DIR "/installer/linux/quillow.6");

} // namespace

TEST(SettingsDescriptions, QuillowXmlOffersEverySettingAsTheProgramTakesIt) {
    ASSERT_FALSE(kXml.empty());
    std::set<std::string> described;
    for (const std::string& number : Elements(kXml, "number")) {
        described.insert(Attribute(number, "id"));
        SCOPED_TRACE(number);
        bool known = false;
        for (const SettingRow& row : SettingsTable()) {
            // A row with words is passed over even if its name fits, so a slider for such a
            // setting leaves known false and fails.
            if (Attribute(number, "id") != row.option || !row.words.empty())
                continue;
            known = true;
            EXPECT_EQ(Attribute(number, "arg"), std::string("--") + row.option + " %");
            // The slider starts at OptionLow and not at low, because a setting that can be
            // switched off also takes a value beneath its normal range: "figure-seconds" takes 0,
            // though its periods start at 2.
            EXPECT_EQ(Attribute(number, "low"), std::to_string(row.OptionLow()));
            EXPECT_EQ(Attribute(number, "high"), std::to_string(row.high));
            EXPECT_EQ(Attribute(number, "default"), std::to_string(row.defaultValue));
        }
        EXPECT_TRUE(known) << "a slider of no numeric setting";
    }
    for (const std::string& select : Elements(kXml, "select")) {
        described.insert(Attribute(select, "id"));
        SCOPED_TRACE(select);
        bool known = false;
        for (const SettingRow& row : SettingsTable()) {
            if (Attribute(select, "id") != row.option || row.words.empty())
                continue;
            known = true;
            const std::vector<std::string> entries = Elements(select, "option");
            // Stops here on a mismatch, since the loop uses one index for both lists.
            ASSERT_EQ(entries.size(), row.words.size());
            for (size_t i = 0; i < entries.size(); ++i) {
                // The order counts as well as the words: the word at index i stands for the value
                // low + i.
                EXPECT_EQ(Attribute(entries[i], "id"), row.words[i].word);
                // The entry without an argument is the one xscreensaver-settings passes nothing for.
                const bool isDefault = row.low + static_cast<int>(i) == row.defaultValue;
                // With a low of 0 and a default of 0, the first entry must have no argument, and
                // the second, "main", must have "--monitors main".
                EXPECT_EQ(Attribute(entries[i], "arg-set"),
                          isDefault ? std::string()
                                    : std::string("--") + row.option + " " + row.words[i].word);
            }
        }
        EXPECT_TRUE(known) << "a list of no setting with words";
    }
    std::set<std::string> options;
    for (const SettingRow& row : SettingsTable())
        options.insert(row.option);
    // Comparing the sets finds a setting that has neither slider nor list, which the loops above
    // cannot notice.
    EXPECT_EQ(described, options);
}

TEST(SettingsDescriptions, TheManualPageGivesEverySettingsRangeAndDefault) {
    ASSERT_FALSE(kManual.empty());
    // If the heading is missing, find returns npos and the whole manual counts as the synopsis.
    const std::string synopsis = kManual.substr(0, kManual.find(".SH DESCRIPTION"));
    for (const SettingRow& row : SettingsTable()) {
        SCOPED_TRACE(row.option);
        EXPECT_TRUE(Contains(synopsis, "[\\fB" + Roff(std::string("-") + row.option)))
            << "the synopsis names the option";
        if (row.words.empty()) {
            // The blank at the end keeps an option from matching a longer one that begins with the
            // same letters.
            const std::string text = Paragraph(kManual, ".BI " + Roff(std::string("-") + row.option) + " ");
            ASSERT_FALSE(text.empty()) << "the option has its entry";
            EXPECT_TRUE(Contains(text, std::to_string(row.low) + " to " + std::to_string(row.high))) << text;
            EXPECT_TRUE(Contains(text, "The default is " + std::to_string(row.defaultValue) + ".")) << text;
            if (row.off != SettingRow::kNoOff) {
                EXPECT_TRUE(Contains(text, "or " + std::to_string(row.off) + " for " + row.offMeaning))
                    << text;
                // Covers the gap between the off value and the lowest normal one. With 0 and 2 it
                // runs once and wants "A value of 1 counts as 2."; where there is no gap it does
                // not run.
                for (int value = row.off + 1; value < row.low; ++value)
                    EXPECT_TRUE(Contains(text, "A value of " + std::to_string(value) + " counts as " +
                                                   std::to_string(row.low) + "."))
                        << text;
            }
            continue;
        }
        // For the monitors this builds \fB\-monitors each\fR|\fBmain\fR|\fBspan\fR, so the tag
        // line must name the words in the table's order.
        std::string tag = "\\fB" + Roff(std::string("-") + row.option) + " ";
        for (size_t i = 0; i < row.words.size(); ++i)
            tag += std::string(i == 0 ? "" : "\\fR|\\fB") + row.words[i].word;
        const std::string text = Paragraph(kManual, tag + "\\fR");
        ASSERT_FALSE(text.empty()) << "the option has its entry with every word: " << tag;
        for (size_t i = 0; i < row.words.size(); ++i) {
            // The leading line end ties the word to the start of a line and rules out the tag
            // line, which has nothing before it.
            const size_t at = text.find(std::string("\n\\fB") + row.words[i].word + "\\fR,");
            ASSERT_NE(at, std::string::npos) << "the meaning of " << row.words[i].word;
            // The search for the end starts one character later, as the text at this position is
            // itself a line end.
            const std::string meaning = text.substr(at, text.find('\n', at + 1) - at);
            // Works both ways: the default word must be marked as such, and no other word may be.
            EXPECT_EQ(Contains(meaning, "(the default)"), row.low + static_cast<int>(i) == row.defaultValue)
                << meaning;
        }
    }
}
