// The screen-saver switch on the command line ("/S", "/P 1234", "/C:5678", ...) and what follows it.
#pragma once

#include <string>

namespace CommandLineSwitch {

// The switch's two letters, upper-cased, after leading blanks; empty for a command line without one. Only
// the letters of the four switches matter, and they are ASCII.
std::wstring SwitchOf(const std::wstring& commandLine);
// The command line as received, less its first count characters.
std::wstring TextAfter(const std::wstring& commandLine, size_t count);

} // namespace CommandLineSwitch
