/*
 * Blackens the whole requested part unless the picture covers all of it, then copies the covered
 * pixels on top.
 */
#include "engine/BackgroundView.h"

#include "engine/cBitmap.h"

BackgroundView::BackgroundView(const cBitmap* picture, LONG lLeft, LONG lTop)
    : m_Picture(picture && picture->HoldsImage() ? picture : nullptr), m_lLeft(lLeft), m_lTop(lTop) {}

void BackgroundView::CopyTo(HDC hDest, LONG lX, LONG lY, const PixelRect& part) const {
    // The picture's bounds in scene coordinates, hence the negated offsets.
    const PixelRect covered =
        m_Picture
            ? part.Intersection(PixelRect::At(-m_lLeft, -m_lTop, m_Picture->Width(), m_Picture->Height()))
            : PixelRect{};
    // Black where the picture does not reach: the pixels combined with themselves by exclusive or.
    if (covered != part)
        plat::BitBlt(hDest, lX, lY, part.Width(), part.Height(), hDest, lX, lY, SRCINVERT);
    // Also keeps a null m_Picture from being dereferenced below.
    if (covered.Empty())
        return;
    // With m_lLeft = -30 and part.left = 10, covered.left is 30: the copy lands at lX + 20 and
    // reads from picture column 0.
    plat::BitBlt(hDest, lX + covered.left - part.left, lY + covered.top - part.top, covered.Width(),
                 covered.Height(), m_Picture->hDC(), covered.left + m_lLeft, covered.top + m_lTop, SRCCOPY);
}
