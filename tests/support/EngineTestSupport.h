// Pixel tables, rectangles and fixtures that the engine tests share, on top of testsupport's folders,
// BMP files and surfaces.
#pragma once

#include "TestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);  // the scene's key colour
const COLORREF kSentinel = RGB(1, 2, 3); // "nothing was copied here"

// width x height colours, top row first, that name their own place: red = x, green = y, blue = tag. Never
// white, black or green, so a pixel that lands in the wrong place, or a key that leaks, shows.
std::vector<COLORREF> Pattern(int width, int height, int tag = 100);
COLORREF PatternAt(int x, int y, int tag = 100);

struct Rect {
    int x, y, width, height;
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// width x height colours, top row first, given by a function of the position.
std::vector<COLORREF> Table(int width, int height, const std::function<COLORREF(int x, int y)>& at);

// The pixels of any DC through GetPixel, top row first.
std::vector<COLORREF> PixelsOf(HDC hDC, int width, int height);
// Every pixel of width x height from (0, 0) of the DC equals the table.
::testing::AssertionResult DcPixelsAre(HDC hDC, int width, int height, const std::vector<COLORREF>& expected);
// The pixels of a bitmap that is selected into no DC (a picture's); it is selected nowhere afterwards.
// Fails the current test when the bitmap cannot be selected (for instance because a DC still holds it).
std::vector<COLORREF> BitmapPixels(HBITMAP hBmp);

// A 24-bit BMP file of the table.
void WriteBmp24(const std::wstring& path, int width, int height, const std::vector<COLORREF>& pixels);

} // namespace enginetest
