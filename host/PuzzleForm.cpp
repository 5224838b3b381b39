/*
 * Builds the preview picture once, in the constructor: a bitmap surface is whitened, then the
 * picture resource is copied to its top left corner through a temporary device context. The
 * surface lasts as long as the object, so copy from it before then.
 */
#include "host/PuzzleForm.h"

#include "engine/Picture.h"
#include "engine/mGDI.h"
#include "resources/ResourceIds.h"

namespace {

// The block the preview copies; the picture itself is 151 x 119.
constexpr int kSurfaceWidth = 160;
constexpr int kSurfaceHeight = 120;

} // namespace

PuzzleForm::PuzzleForm() {
    if (mGDI::CreateBitmapDC(false, m_hDC, m_hBitmap, m_hOldBitmap, kSurfaceWidth, kSurfaceHeight)) {
        // Whitening needs no source. It must come before the picture, which leaves 160 - 151 = 9
        // columns and 120 - 119 = 1 row uncovered.
        plat::BitBlt(m_hDC, 0, 0, kSurfaceWidth, kSurfaceHeight, nullptr, 0, 0, WHITENESS);
        DrawPicture();
    }
}

PuzzleForm::~PuzzleForm() {
    mGDI::DeleteBitmapDC(m_hDC, m_hBitmap, m_hOldBitmap);
}

void PuzzleForm::DrawPicture() {
    const Picture picture(plat::LoadBitmapResource(IDB_PREVIEW));
    HDC hPictureDC = nullptr;
    HBITMAP hPictureBmp = nullptr;
    HBITMAP hPictureBmpOld = nullptr;
    if (mGDI::PictureBitmapDC(false, picture, hPictureDC, hPictureBmp, hPictureBmpOld)) {
        BITMAP info = {};
        plat::GetObjectA(picture.Handle(), static_cast<int>(sizeof info), &info);
        plat::BitBlt(m_hDC, 0, 0, info.bmWidth, info.bmHeight, hPictureDC, 0, 0, SRCCOPY);
    }
    // Runs after a failed set-up too.
    mGDI::DeleteBitmapDC(hPictureDC, hPictureBmp, hPictureBmpOld);
}
