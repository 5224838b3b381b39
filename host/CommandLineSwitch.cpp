/*
 * Reduces a command line to a comparable switch, or drops a fixed-length prefix from it.
 */
#include "host/CommandLineSwitch.h"

#include "scene/AsciiUpper.h"

namespace CommandLineSwitch {

namespace {

std::wstring TrimBlanks(const std::wstring& text) {
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        return L"";
    }
    size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

} // namespace

std::wstring SwitchOf(const std::wstring& commandLine) {
    // " /c:5678" gives "/C"; blank text gives "", since substr(0, 2) accepts shorter strings.
    return AsciiUpper(TrimBlanks(commandLine)).substr(0, 2);
}

std::wstring TextAfter(const std::wstring& commandLine, size_t count) {
    // substr throws when count exceeds the size, hence the test.
    return commandLine.size() > count ? commandLine.substr(count) : L"";
}

} // namespace CommandLineSwitch
