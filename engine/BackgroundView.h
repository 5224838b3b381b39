// A scene's background: its rectangle of the one desktop picture, read where a frame needs it instead of
// copied. Every scene of a surface looks into the same picture, each at its own rectangle, so a new layout
// cuts its scenes' backgrounds from it again at no cost. Where the picture does not reach (a monitor that
// came after the picture was taken), the background is black.
#pragma once

#include "platform/Drawing.h"
#include "platform/PixelRect.h"

class cBitmap;

class BackgroundView {
public:
    // No picture: black everywhere.
    BackgroundView() = default;
    // The scene's (0, 0) lies at (lLeft, lTop) of the picture, which must outlive the view. A picture that
    // holds no image counts as none.
    BackgroundView(const cBitmap* picture, LONG lLeft, LONG lTop);

    // The part of the background (scene coordinates) onto hDest, the part's top-left corner at (lX, lY).
    void CopyTo(HDC hDest, LONG lX, LONG lY, const PixelRect& part) const;

private:
    const cBitmap* m_Picture = nullptr;
    LONG m_lLeft = 0;
    LONG m_lTop = 0;
};
