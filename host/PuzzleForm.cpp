#include "host/PuzzleForm.h"

#include "resources/ResourceIds.h"

namespace {

// The block the preview copies; the picture itself is 151 x 119.
constexpr int kSurfaceWidth = 160;
constexpr int kSurfaceHeight = 120;

} // namespace

PuzzleForm::PuzzleForm() {
    m_hDC = plat::CreateCompatibleDC(nullptr);
    HDC hScreenDC = plat::GetDC(nullptr);
    m_hBitmap = plat::CreateCompatibleBitmap(hScreenDC, kSurfaceWidth, kSurfaceHeight);
    plat::ReleaseDC(nullptr, hScreenDC);
    if (m_hDC && m_hBitmap) {
        m_hOldBitmap = plat::SelectObject(m_hDC, m_hBitmap);
        plat::BitBlt(m_hDC, 0, 0, kSurfaceWidth, kSurfaceHeight, nullptr, 0, 0, WHITENESS);
        DrawPicture();
    }
}

PuzzleForm::~PuzzleForm() {
    if (m_hOldBitmap) {
        plat::SelectObject(m_hDC, m_hOldBitmap);
    }
    if (m_hBitmap) {
        plat::DeleteObject(m_hBitmap);
    }
    if (m_hDC) {
        plat::DeleteDC(m_hDC);
    }
}

void PuzzleForm::DrawPicture() {
    HBITMAP hPicture = plat::LoadBitmapResource(IDB_PREVIEW);
    if (!hPicture) {
        return;
    }
    BITMAP info = {};
    plat::GetObjectA(hPicture, static_cast<int>(sizeof info), &info);
    HDC hPictureDC = plat::CreateCompatibleDC(m_hDC);
    HGDIOBJ hOld = plat::SelectObject(hPictureDC, hPicture);
    plat::BitBlt(m_hDC, 0, 0, info.bmWidth, info.bmHeight, hPictureDC, 0, 0, SRCCOPY);
    plat::SelectObject(hPictureDC, hOld);
    plat::DeleteDC(hPictureDC);
    plat::DeleteObject(hPicture);
}
