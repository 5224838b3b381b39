// Upper case for the ASCII letters only: file names and command-line switches compare that way, whatever
// the user's language.
#pragma once

#include <string>

inline wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

inline std::wstring AsciiUpper(std::wstring text) {
    for (wchar_t& c : text)
        c = AsciiUpper(c);
    return text;
}
