/*
 * Converts between wide text and UTF-8 and maps a Windows path to an existing native one, one name
 * at a time. NativePath encodes the whole path first, then splits it and compares names as UTF-8
 * bytes, growing its result from the left so that each lookup happens in the folder already
 * resolved.
 */
#include "SimPaths.h"

#include <cctype>

namespace sim {

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        // The value's size picks one to four bytes, with six bits in each byte after the first.
        // For example, 0xE9 becomes 0xC3 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; 0x80 to 0xBF cannot start a character and
        // gives -1. A sequence cut off by the end of the text is also replaced byte by byte.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out += L'?'; // not UTF-8: keep going, one byte at a time
            ++i;
            continue;
        }
        // The mask strips the length marker: for 0xC3 it is 0x1F, leaving 3, and a following 0xA9
        // makes (3 << 6) | 0x29 = 0xE9.
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::filesystem::path NativePath(const std::wstring& windowsPath) {
    namespace fs = std::filesystem;
    const std::string text = ToUtf8(windowsPath);
    // Splitting drops the leading separator, so it is remembered here and the result starts at the
    // root.
    const bool absolute = !text.empty() && (text[0] == '/' || text[0] == '\\');
    fs::path result = absolute ? fs::path("/") : fs::path();

    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string name = text.substr(start, end - start);
        start = end + 1;
        // Doubled and trailing separators yield empty names, which add nothing to the path.
        if (name.empty()) {
            continue;
        }
        std::error_code error;
        const fs::path folder = result.empty() ? fs::path(".") : result;
        // The folder is listed only when the exact name is missing, so an exact match takes
        // precedence.
        if (name != "." && name != ".." && !fs::exists(folder / name, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
                const std::string stored = entry.path().filename().string();
                if (EqualsIgnoringCase(stored, name)) {
                    name = stored;
                    break;
                }
            }
        }
        result /= name;
    }
    return result;
}

} // namespace sim
