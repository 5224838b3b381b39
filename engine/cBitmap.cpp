#include "engine/cBitmap.h"

#include "engine/mGDI.h"

cBitmap::~cBitmap() {
    ReleaseSurface();
}

bool cBitmap::CreateAtSize(LONG lDX, LONG lDY) {
    ReleaseSurface();
    bool bResult = mGDI::CreateBitmapDC(false, m_hDC, m_hBmp, m_hBmpOld, lDX, lDY);
    if (bResult) {
        m_lWidth = lDX;
        m_lHeight = lDY;
    }
    return bResult;
}

bool cBitmap::CreateFromFile(const std::wstring& sBitmapBitmap) {
    ReleaseSurface();
    bool bResult = mGDI::LoadBitmapDC(false, sBitmapBitmap, m_hDC, m_hBmp, m_hBmpOld);
    if (bResult)
        ReadBitmapSize();
    return bResult;
}

bool cBitmap::CreateFromPicture(const Picture& picThis) {
    ReleaseSurface();
    bool bResult = mGDI::PictureBitmapDC(false, picThis, m_hDC, m_hBmp, m_hBmpOld);
    if (bResult)
        ReadBitmapSize();
    return bResult;
}

void cBitmap::RenderBitmap(HDC lHDC, LONG lX, LONG lY, DWORD OpCode) const {
    // A half-made surface (a DC whose bitmap could not be made) still holds the DC's one-pixel default
    // bitmap, which must not be drawn as if it were the image.
    if (!m_hBmp)
        return;
    plat::BitBlt(lHDC, lX, lY, m_lWidth, m_lHeight, m_hDC, 0, 0, OpCode);
}

void cBitmap::ReleaseSurface() {
    mGDI::DeleteBitmapDC(m_hDC, m_hBmp, m_hBmpOld);
}

void cBitmap::ReadBitmapSize() {
    BITMAP bm{};
    plat::GetObjectA(m_hBmp, static_cast<int>(sizeof(bm)), &bm);
    m_lWidth = bm.bmWidth;
    m_lHeight = bm.bmHeight;
}
