#include "engine/mGDI.h"

#include "engine/Picture.h"
#include "platform/BorrowedDC.h"

#include <optional>

namespace mGDI {

namespace {

// Colour surfaces are made compatible with the screen; masks are made against the display itself, so
// no screen DC is borrowed for them.
void BorrowScreenUnlessMono(bool bMono, std::optional<BorrowedDC>& screen) {
    if (!bMono)
        screen.emplace(plat::GetDesktopWindow());
}

HDC HandleOf(const std::optional<BorrowedDC>& screen) {
    return screen ? screen->Handle() : nullptr;
}

HBITMAP SelectIntoDC(HDC hDC, HBITMAP hBmp) {
    return static_cast<HBITMAP>(plat::SelectObject(hDC, hBmp));
}

} // namespace

bool CreateBitmapDC(bool bMono, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld, LONG lWidth, LONG lHeight) {
    hDC = nullptr;
    hBmp = nullptr;
    hBmpOld = nullptr;
    std::optional<BorrowedDC> screen;
    BorrowScreenUnlessMono(bMono, screen);
    hDC = plat::CreateCompatibleDC(HandleOf(screen));
    // A fresh memory DC still holds its one-bit default bitmap, so a bitmap made against it is monochrome.
    HDC hRef = bMono ? hDC : HandleOf(screen);
    if (hDC)
        hBmp = plat::CreateCompatibleBitmap(hRef, lWidth, lHeight);
    if (!hBmp)
        return false;
    hBmpOld = SelectIntoDC(hDC, hBmp);
    return true;
}

bool LoadBitmapDC(bool bMono, const std::wstring& sFile, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld) {
    hDC = nullptr;
    hBmp = nullptr;
    hBmpOld = nullptr;
    hBmp = plat::LoadBitmapFile(sFile);
    if (!hBmp)
        return false;
    std::optional<BorrowedDC> screen;
    BorrowScreenUnlessMono(bMono, screen);
    hDC = plat::CreateCompatibleDC(HandleOf(screen));
    if (!hDC) {
        // No owner could ever free a bitmap without its DC: DeleteBitmapDC ignores a triple whose DC is 0.
        plat::DeleteObject(hBmp);
        hBmp = nullptr;
        return false;
    }
    hBmpOld = SelectIntoDC(hDC, hBmp);
    return true;
}

bool PictureBitmapDC(bool bMono, const Picture& oPic, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld) {
    hDC = nullptr;
    hBmp = nullptr;
    hBmpOld = nullptr;
    if (!oPic.Handle())
        return false;
    std::optional<BorrowedDC> screen;
    BorrowScreenUnlessMono(bMono, screen);
    HDC hScratchDC = plat::CreateCompatibleDC(HandleOf(screen));
    if (!hScratchDC)
        return false;
    // With bMono the copy is made against the scratch DC, which then holds the picture: the copy takes the
    // picture's own format.
    HDC hRef = bMono ? hScratchDC : HandleOf(screen);
    HGDIOBJ hScratchOld = plat::SelectObject(hScratchDC, oPic.Handle());
    bool bResult = false;
    hDC = plat::CreateCompatibleDC(hRef);
    if (hDC) {
        BITMAP bm{};
        plat::GetObjectA(oPic.Handle(), static_cast<int>(sizeof(bm)), &bm);
        hBmp = plat::CreateCompatibleBitmap(hRef, bm.bmWidth, bm.bmHeight);
        if (hBmp) {
            hBmpOld = SelectIntoDC(hDC, hBmp);
            plat::BitBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, hScratchDC, 0, 0, SRCCOPY);
            bResult = true;
        }
    }
    // The picture keeps its bitmap; it must not stay selected into a DC that is about to go.
    plat::SelectObject(hScratchDC, hScratchOld);
    plat::DeleteDC(hScratchDC);
    return bResult;
}

void DeleteBitmapDC(HDC& hDC, HBITMAP& hBmp, HBITMAP hBmpOld) {
    if (!hDC)
        return;
    if (hBmp) {
        plat::SelectObject(hDC, hBmpOld);
        plat::DeleteObject(hBmp);
        hBmp = nullptr;
    }
    plat::DeleteDC(hDC);
    hDC = nullptr;
}

} // namespace mGDI
