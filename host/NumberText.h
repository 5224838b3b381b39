// How the saver reads numbers from text: the screen-saver password option stored in the registry and the
// window handles that follow the switches on the command line. Both are read with the same forgiving rule
// (the one the settings were written for), then made whole with halves going to the even neighbour.
#pragma once

#include <cstdint>
#include <string>

namespace NumberText {

// The number at the start of the text. Blanks, tabs and line feeds are ignored wherever they stand; the
// rest is an optional sign, decimal digits, an optional decimal point with digits and an optional exponent
// (E, optional sign, digits), or "&H" / "&O" followed by hexadecimal / octal digits (never negative).
// Reading stops at the first character that cannot continue the number; text without a number reads 0.
double Val(const std::wstring& text);
// The same for text of the system's ANSI code page: only ASCII characters can be part of a number.
double Val(const std::string& text);

// The nearest whole number, halves to the even neighbour. A value beyond the range gives the nearest end
// of the range, so a number that is not zero never becomes zero.
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);

// A window handle written after a switch: Val, then rounded. Handles are 32-bit values; one written as an
// unsigned number (2147483648 to 4294967295) names the same handle as its signed form. A number beyond
// both ranges names no window and reads 0.
int32_t ReadWindowNumber(const std::wstring& text);

} // namespace NumberText
