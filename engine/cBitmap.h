// One off-screen surface with its size, made blank, loaded from a .bmp file or copied from a picture, and
// drawn in whole onto any DC. The desktop picture lives in one (the background tile's), and the frame
// painter composes each changed rectangle in a small one (its scratch picture). The object alone deletes its
// DC and bitmap; borrowers of hDC() only draw.
#pragma once

#include "platform/Drawing.h"

#include <string>

class Picture;

class cBitmap {
public:
    cBitmap() = default;
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;

    // Each creation first releases the surface held so far, so the old one is gone even when the new one
    // fails; the size then stays that of the last successful creation.
    bool CreateAtSize(LONG lDX, LONG lDY);
    bool CreateFromFile(const std::wstring& sBitmapBitmap);
    bool CreateFromPicture(const Picture& picThis);

    LONG Width() const { return m_lWidth; }
    LONG Height() const { return m_lHeight; }
    HDC hDC() const { return m_hDC; }
    // False before the first creation, after one that failed, and for a DC whose bitmap could not be made.
    bool HoldsImage() const { return m_hBmp != nullptr; }

    // The whole surface with its top-left corner at (lX, lY) of lHDC; what falls outside is clipped.
    void RenderBitmap(HDC lHDC, LONG lX, LONG lY, DWORD OpCode = SRCCOPY) const;

private:
    void ReleaseSurface();
    void ReadBitmapSize();

    HDC m_hDC = nullptr;
    HBITMAP m_hBmp = nullptr;
    HBITMAP m_hBmpOld = nullptr;
    LONG m_lWidth = 0;
    LONG m_lHeight = 0;
};
