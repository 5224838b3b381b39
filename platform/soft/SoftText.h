// Text of the system's calls as the programs off Windows need it: Windows paths (wide, with backslashes)
// as UTF-8 paths of this machine, and UTF-8 text as wide text.
#pragma once

#include <string>

namespace soft {

// Wide text as UTF-8: surrogate pairs are joined and a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
// The same, with backslashes made slashes.
std::string NativePath(const std::wstring& windowsPath);
// Bytes that are not UTF-8 become U+FFFD one at a time.
std::wstring WideFromUtf8(const std::string& text);

} // namespace soft
