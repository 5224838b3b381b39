#include "scene/BlankMonitors.h"

#include <algorithm>

namespace {

const LONG kStripRows = 64;

} // namespace

void BlankMonitors::Create(const std::vector<RECT>& rectsInWindow) {
    m_Rects = rectsInWindow;
    LONG widest = 0;
    for (const RECT& r : m_Rects)
        widest = std::max(widest, r.right - r.left);
    m_Black.reset();
    if (widest == 0)
        return;
    m_Black = std::make_unique<cBitmap>();
    m_Black->CreateAtSize(widest, kStripRows);
    // A new bitmap's pixels are not promised to be anything; a surface combined with itself by
    // exclusive or is black whatever it held.
    plat::BitBlt(m_Black->hDC(), 0, 0, widest, kStripRows, m_Black->hDC(), 0, 0, SRCINVERT);
}

void BlankMonitors::Paint(HDC hWindowDC) const {
    if (!m_Black)
        return;
    for (const RECT& r : m_Rects)
        for (LONG y = r.top; y < r.bottom; y += kStripRows)
            plat::BitBlt(hWindowDC, r.left, y, r.right - r.left, std::min(kStripRows, r.bottom - y),
                         m_Black->hDC(), 0, 0, SRCCOPY);
}
