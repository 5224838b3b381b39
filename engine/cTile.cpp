#include "engine/cTile.h"

#include "engine/QuillowError.h"
#include "engine/RenderTarget.h"
#include "engine/cBitmap.h"

#include <cmath>

namespace {

// Twips to whole pixels: the twips rounded to a whole number (halves to even, the default rounding mode),
// then divided without remainder.
LONG PixelsFromTwips(double dTwips, int iTwipsPerPixel) {
    return static_cast<LONG>(std::nearbyint(dTwips)) / iTwipsPerPixel;
}

} // namespace

cTile::cTile() : m_cBitmap(std::make_unique<cBitmap>()) {}

cTile::~cTile() {
    ResetTile();
}

void cTile::TileObject() {
    if (!m_objRender)
        throw QuillowError("Object variable not set");
    LONG lWidth = PixelsFromTwips(m_objRender->ScaleWidth(), plat::TwipsPerPixelX());
    LONG lHeight = PixelsFromTwips(m_objRender->ScaleHeight(), plat::TwipsPerPixelY());
    TileDC(m_objRender->hDC(), lWidth, lHeight);
}

void cTile::TileDC(HDC lHDC, LONG /*lWidth*/, LONG /*lHeight*/, LONG lX, LONG lY) {
    // After Filename("") the tile holds no image until the next load or picture: nothing to paint.
    if (m_cBitmap)
        m_cBitmap->RenderBitmap(lHDC, lX, lY, SRCCOPY);
}

void cTile::Filename(const std::wstring& sFilename) {
    if (sFilename == m_sFilename)
        return;
    if (sFilename.empty()) {
        ResetTile();
        return;
    }
    if (!IsInitialised())
        return;
    // After Filename("") the old image is gone; a new load brings a new holder rather than failing.
    if (!m_cBitmap)
        m_cBitmap = std::make_unique<cBitmap>();
    // A failed load has already released the old image, so the old name no longer describes what is held;
    // keeping it would make setting that name again do nothing.
    m_sFilename = m_cBitmap->CreateFromFile(sFilename) ? sFilename : std::wstring();
}

void cTile::Picture(const ::Picture& oPic) {
    ResetTile();
    m_cBitmap = std::make_unique<cBitmap>();
    m_cBitmap->CreateFromPicture(oPic);
}

void cTile::Initialise(RenderTarget* objRender) {
    m_objRender = objRender;
}

bool cTile::IsInitialised() const {
    if (!m_objRender) {
        ReportError(1, L"Object not initialised");
        return false;
    }
    return true;
}

// The class's diagnostic hook; deliberately silent, since the saver shows nothing for a tile used too early.
void cTile::ReportError(LONG /*lNumber*/, const std::wstring& /*sMessage*/) const {}

void cTile::ResetTile() {
    m_cBitmap.reset();
    m_objRender = nullptr;
    m_sFilename.clear();
}
