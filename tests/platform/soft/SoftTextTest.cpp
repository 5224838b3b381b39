// Wide text and UTF-8 on the software sides: window titles and messages go out as UTF-8, Windows paths as
// UTF-8 paths of this machine, file names come back as wide text.
#include "platform/soft/SoftText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Conversion {
    std::wstring wide;
    std::string utf8;
};

// Wide text as it may come: UTF-16 surrogate pairs, as on Windows, or whole code points, as wchar_t holds
// them here.
const Conversion kConversions[] = {
    {L"Quillow", "Quillow"},
    {L"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
    {std::wstring{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
    {std::wstring{static_cast<wchar_t>(0x1F600)}, "\xF0\x9F\x98\x80"},
    {std::wstring{L'a', 0xD83D, L'b'}, "a\xEF\xBF\xBD"
                                       "b"},
    {std::wstring{0xDE00}, "\xEF\xBF\xBD"},
    {L"a\\b", "a\\b"},
};

} // namespace

TEST(SoftText, WideTextBecomesUtf8WithSurrogatePairsJoinedAndLoneHalvesReplaced) {
    for (const Conversion& c : kConversions)
        EXPECT_EQ(soft::Utf8FromWide(c.wide), c.utf8) << c.utf8;
}

TEST(SoftText, APathIsTheSameTextWithSlashesForBackslashes) {
    for (const Conversion& c : kConversions) {
        std::string expected = c.utf8;
        for (char& ch : expected)
            if (ch == '\\')
                ch = '/';
        EXPECT_EQ(soft::NativePath(c.wide), expected) << c.utf8;
    }
    EXPECT_EQ(soft::NativePath(L"C:\\Quillow\\zelvosoftware\\quillow\\"),
              "C:/Quillow/zelvosoftware/quillow/");
}

TEST(SoftText, Utf8ComesBackAsTheWideTextAndWhatIsNotUtf8AsReplacementCharacters) {
    EXPECT_EQ(soft::WideFromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), L"caf\u00E9 \u20AC");
    EXPECT_EQ(soft::WideFromUtf8("\xF0\x9F\x98\x80"), std::wstring{static_cast<wchar_t>(0x1F600)});
    EXPECT_EQ(soft::WideFromUtf8("a\x80"
                                 "b"),
              L"a\uFFFD"
              L"b");
    EXPECT_EQ(soft::WideFromUtf8("a\xC3"), L"a\uFFFD"); // cut short at the end
}
