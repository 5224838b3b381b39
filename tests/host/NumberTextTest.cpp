// Reading numbers from the registry's password option and from window handles on the command line, and
// making them whole.
#include "host/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();

struct ValCase {
    const wchar_t* text;
    double value;
};

// clang-format off
const ValCase kValCases[] = {
    {L"", 0},
    {L"0", 0},
    {L"1", 1},
    {L"00012", 12},
    {L"  1", 1},
    {L"1 2 3", 123},      // blanks are ignored inside the number too
    {L"\t1\n2 ", 12},     // so are tabs and line feeds
    {L"1\r2", 1},         // but not a carriage return
    {L"-5", -5},
    {L"+5", 5},
    {L"- 5", -5},
    {L"--1", 0},
    {L"1.5", 1.5},
    {L".5", 0.5},
    {L"5.", 5},
    {L"-.25", -0.25},
    {L"1.2.3", 1.2},
    {L"1e3", 1000},
    {L"1E-2", 0.01},
    {L"2.5e+1", 25},
    {L"1 e 2", 100},
    {L"1e", 1},           // an exponent without digits is not read
    {L"1e+", 1},
    {L"1e999", kInfinity},
    {L"1x", 1},
    {L"x1", 0},
    {L"1,000", 1},
    {L"$5", 0},
    {L"&H1F", 31},
    {L"&h ff", 255},
    {L"& H10", 16},
    {L"&HFFFF", 65535},   // hexadecimal is never negative
    {L"&H1F.5", 31},
    {L"&O17", 15},
    {L"&o8", 0},
    {L"&H", 0},
    {L"&HG", 0},
    {L"&X1", 0},
    {L"-&H10", 0},        // a sign only goes with decimal numbers
};
// clang-format on

TEST(NumberText, ValReadsTheLeadingNumber) {
    for (const ValCase& c : kValCases) {
        EXPECT_EQ(NumberText::Val(std::wstring(c.text)), c.value) << "text \"" << c.text << "\"";
    }
}

TEST(NumberText, AnsiTextReadsOnlyAsciiDigitsAndBlanks) {
    struct AnsiCase {
        const char* text;
        double value;
    };
    const AnsiCase cases[] = {
        {"1", 1},        {" 1", 1},
        {"\xA0\x31", 0}, // "1" after a no-break space of the code page, which is not a blank
        {"1\xB2", 1},    // nor is a superscript two a digit
        {"0.5", 0.5},
    };
    for (const AnsiCase& c : cases) {
        EXPECT_EQ(NumberText::Val(std::string(c.text)), c.value) << "text \"" << c.text << "\"";
    }
}

TEST(NumberText, RoundingTakesHalvesToTheEvenNeighbourAndKeepsToTheRange) {
    struct RoundCase {
        double value;
        int16_t to16;
        int32_t to32;
    };
    const RoundCase cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -2},
        {0.49, 0, 0},
        {0.51, 1, 1},
        {1000.5, 1000, 1000},
        {32767.5, INT16_MAX, 32768},
        {-32768.5, INT16_MIN, -32768},
        {40000, INT16_MAX, 40000},
        {-40000, INT16_MIN, -40000},
        {2147483647.5, INT16_MAX, INT32_MAX},
        {1e12, INT16_MAX, INT32_MAX},
        {-1e12, INT16_MIN, INT32_MIN},
        {kInfinity, INT16_MAX, INT32_MAX},
        {-kInfinity, INT16_MIN, INT32_MIN},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(NumberText::RoundToInt16(c.value), c.to16) << "value " << c.value;
        EXPECT_EQ(NumberText::RoundToInt32(c.value), c.to32) << "value " << c.value;
    }
}

TEST(NumberText, WindowNumbersKeepTheirThirtyTwoBits) {
    struct HandleCase {
        const wchar_t* text;
        int32_t handle;
    };
    const HandleCase cases[] = {
        {L"1234", 1234},
        {L" 1234", 1234},
        {L"", 0},
        {L"abc", 0},
        {L"-5", -5},
        {L"12.5", 12},
        {L"13.5", 14},
        {L"2147483647", INT32_MAX},
        {L"2147483648", INT32_MIN}, // written unsigned: the same 32 bits
        {L"4294967295", -1},
        {L"&HFFFFFFFF", -1},
        {L"-2147483648", INT32_MIN},
        {L"4294967296", 0}, // beyond 32 bits: no window
        {L"-2147483649", 0},
        {L"1e20", 0},
    };
    for (const HandleCase& c : cases) {
        EXPECT_EQ(NumberText::ReadWindowNumber(c.text), c.handle) << "text \"" << c.text << "\"";
    }
}

} // namespace
