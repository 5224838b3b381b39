/*
 * Builds and reads tables of pixel colours, row by row from the top, for tests that compare
 * drawing results. Table does the walking: Pattern fills it from a formula and PixelsOf from a DC,
 * so that expected and actual tables share one order and can be compared entry by entry.
 */
#include "EngineTestSupport.h"
#include "platform/Drawing.h"

namespace enginetest {

COLORREF PatternAt(int x, int y, int tag) {
    return RGB(x, y, tag);
}

std::vector<COLORREF> Pattern(int width, int height, int tag) {
    return Table(width, height, [tag](int x, int y) { return PatternAt(x, y, tag); });
}

std::vector<COLORREF> Table(int width, int height, const std::function<COLORREF(int x, int y)>& at) {
    std::vector<COLORREF> out;
    // The cast comes before the product, so the size is worked out in size_t rather than int.
    out.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(at(x, y));
    return out;
}

std::vector<COLORREF> PixelsOf(HDC hDC, int width, int height) {
    return Table(width, height, [hDC](int x, int y) { return plat::GetPixel(hDC, x, y); });
}

::testing::AssertionResult DcPixelsAre(HDC hDC, int width, int height,
                                       const std::vector<COLORREF>& expected) {
    // One BitBlt brings the area into a surface of our own, the form that PixelsAre compares.
    testsupport::Surface copy(width, height);
    plat::BitBlt(copy.dc, 0, 0, width, height, hDC, 0, 0, SRCCOPY);
    return testsupport::PixelsAre(copy, expected);
}

std::vector<COLORREF> BitmapPixels(HBITMAP hBmp) {
    const BITMAP info = testsupport::BitmapInfo(hBmp);
    HDC hDC = plat::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = plat::SelectObject(hDC, hBmp);
    std::vector<COLORREF> out;
    if (hOld) {
        out = PixelsOf(hDC, info.bmWidth, info.bmHeight);
        // The old object goes back in first, so that the bitmap is free again before the DC is
        // deleted.
        plat::SelectObject(hDC, hOld);
    } else {
        ADD_FAILURE() << "the bitmap cannot be selected into a DC";
    }
    plat::DeleteDC(hDC);
    return out;
}

void WriteBmp24(const std::wstring& path, int width, int height, const std::vector<COLORREF>& pixels) {
    testsupport::WriteBytes(path, testsupport::MakeBmp(width, height, pixels, 24));
}

} // namespace enginetest
