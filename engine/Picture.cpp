/*
 * Moving hands the bitmap over and leaves the source at 0, so only the last holder's destructor
 * deletes it.
 */
#include "engine/Picture.h"

#include <utility>

Picture::~Picture() {
    if (m_hBmp)
        plat::DeleteObject(m_hBmp);
}

Picture::Picture(Picture&& other) noexcept : m_hBmp(std::exchange(other.m_hBmp, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this test, moving a picture onto itself would delete its bitmap and keep the dead
    // handle.
    if (this != &other) {
        if (m_hBmp)
            plat::DeleteObject(m_hBmp);
        m_hBmp = std::exchange(other.m_hBmp, nullptr);
    }
    return *this;
}

Picture Picture::FromFile(const std::wstring& sFile) {
    return Picture(plat::LoadBitmapFile(sFile));
}
