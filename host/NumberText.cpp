#include "host/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace NumberText {

namespace {

bool IsIgnored(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n';
}

bool IsDecimalDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The value of a digit in the radix, or -1 when the character is none of its digits.
int DigitValue(wchar_t c, int radix) {
    int value = -1;
    if (c >= L'0' && c <= L'9') {
        value = c - L'0';
    } else if (c >= L'A' && c <= L'F') {
        value = c - L'A' + 10;
    } else if (c >= L'a' && c <= L'f') {
        value = c - L'a' + 10;
    }
    return value < radix ? value : -1;
}

std::wstring WithoutIgnored(const std::wstring& text) {
    std::wstring result;
    for (wchar_t c : text) {
        if (!IsIgnored(c)) {
            result += c;
        }
    }
    return result;
}

double ReadRadix(const std::wstring& text, size_t pos, int radix) {
    double value = 0;
    for (; pos < text.size() && DigitValue(text[pos], radix) >= 0; ++pos) {
        value = value * radix + DigitValue(text[pos], radix);
    }
    return value;
}

// Appends the run of decimal digits at pos to out and returns the position after it.
size_t CopyDigits(const std::wstring& text, size_t pos, std::string& out) {
    for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) {
        out += static_cast<char>(text[pos]);
    }
    return pos;
}

double ReadDecimal(const std::wstring& text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        negative = text[pos] == L'-';
        ++pos;
    }
    std::string wholeDigits;
    std::string fractionDigits;
    pos = CopyDigits(text, pos, wholeDigits);
    if (pos < text.size() && text[pos] == L'.') {
        pos = CopyDigits(text, pos + 1, fractionDigits);
    }
    if (wholeDigits.empty() && fractionDigits.empty()) {
        return 0;
    }
    // The normal form "digits.digits[e-digits]" is all strtod sees, so it cannot pick up hexadecimal,
    // "inf" or "nan"; the program never changes the C locale, so the decimal point is '.'.
    std::string normal = (wholeDigits.empty() ? "0" : wholeDigits) + "." + fractionDigits + "0";
    if (pos < text.size() && (text[pos] == L'E' || text[pos] == L'e')) {
        size_t expPos = pos + 1;
        std::string exponent;
        if (expPos < text.size() && (text[expPos] == L'+' || text[expPos] == L'-')) {
            exponent += static_cast<char>(text[expPos]);
            ++expPos;
        }
        size_t digitCount = exponent.size();
        CopyDigits(text, expPos, exponent);
        if (exponent.size() > digitCount) { // an exponent without digits is not part of the number
            normal += "e" + exponent;
        }
    }
    double magnitude = std::strtod(normal.c_str(), nullptr);
    return negative ? -magnitude : magnitude;
}

} // namespace

double Val(const std::wstring& text) {
    std::wstring compact = WithoutIgnored(text);
    if (compact.size() >= 2 && compact[0] == L'&') {
        wchar_t kind = compact[1];
        if (kind == L'H' || kind == L'h') {
            return ReadRadix(compact, 2, 16);
        }
        if (kind == L'O' || kind == L'o') {
            return ReadRadix(compact, 2, 8);
        }
    }
    return ReadDecimal(compact);
}

double Val(const std::string& text) {
    std::wstring wide;
    for (char c : text) {
        // A byte above 127 is a letter of the code page, never a digit: any non-digit stands for it.
        unsigned char byte = static_cast<unsigned char>(c);
        wide += byte < 128 ? static_cast<wchar_t>(byte) : L'?';
    }
    return Val(wide);
}

// nearbyint rounds in the current rounding mode, which the program leaves at its default: to nearest, halves
// to even.
int16_t RoundToInt16(double value) {
    double whole = std::nearbyint(value);
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole > INT16_MAX) {
        return INT16_MAX;
    }
    if (whole < INT16_MIN) {
        return INT16_MIN;
    }
    return static_cast<int16_t>(whole);
}

int32_t RoundToInt32(double value) {
    double whole = std::nearbyint(value);
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole > INT32_MAX) {
        return INT32_MAX;
    }
    if (whole < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(whole);
}

int32_t ReadWindowNumber(const std::wstring& text) {
    double whole = std::nearbyint(Val(text));
    if (whole >= INT32_MIN && whole <= INT32_MAX) {
        return static_cast<int32_t>(whole);
    }
    if (whole > INT32_MAX && whole <= UINT32_MAX) {
        return static_cast<int32_t>(whole - 4294967296.0);
    }
    return 0;
}

} // namespace NumberText
