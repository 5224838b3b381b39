/*
 * Converts between wide text and UTF-8 one code point at a time, putting U+FFFD in place of input
 * it rejects, so a conversion carries on to the end of the text. Paths take the wide to UTF-8
 * route and then have their separators changed.
 */
#include "platform/soft/SoftText.h"

#include <algorithm>
#include <cstdint>

namespace soft {

namespace {

// The lead byte's high bits tell the sequence length and each following byte carries six bits. The
// caller has already replaced surrogates and values above 0x10FFFF, so four bytes suffice.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Utf8FromWide(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(text[i]);
        // The text may hold UTF-16 surrogate pairs, as wide text does on Windows: join them; a lone
        // surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
            const uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A joined pair is at least 0x10000, so only an unpaired half can still be in the
        // surrogate range here.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

std::string NativePath(const std::wstring& windowsPath) {
    std::string out = Utf8FromWide(windowsPath);
    // Works on bytes because UTF-8 uses values below 0x80 for ASCII alone: no part of a longer
    // character can match a backslash.
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::wstring WideFromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out += L'\uFFFD'; // not UTF-8: one byte at a time
            ++i;
            continue;
        }
        // The mask strips the length bits: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<wchar_t>(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace soft
