// The scene's background image: one picture held in a cBitmap, loaded from a .bmp file or copied from a
// picture, and painted once, at its own size, at the origin of a DC (it is not repeated across the target).
// The saver window loads the desktop snapshot through Filename and keeps it for its life: every scene's
// background is a view into that one image (BackgroundView over Image()), also after a layout change.
#pragma once

#include "platform/Drawing.h"

#include <memory>
#include <string>

class cBitmap;
class Picture;
class RenderTarget;

class cTile {
public:
    cTile();
    ~cTile();
    cTile(const cTile&) = delete;
    cTile& operator=(const cTile&) = delete;

    // Paints the image into the render object given to Initialise. Throws QuillowError without one.
    void TileObject();
    // Paints the image with its top-left corner at (0, 0) of lHDC, or at (lX, lY) when given (a surface of
    // one monitor takes its part of a picture of every monitor). lWidth and lHeight are the target's size as
    // the caller knows it; they neither repeat, clip nor scale the image.
    void TileDC(HDC lHDC, LONG lWidth, LONG lHeight, LONG lX = 0, LONG lY = 0);
    // Loads the file unless it is the one already held. Needs Initialise first. A load that fails leaves
    // no image and no name, so setting any path again tries again. "" drops the image and the render object.
    void Filename(const std::wstring& sFilename);
    // Holds a copy of the picture instead; forgets the render object and the file name.
    void Picture(const ::Picture& oPic);
    void Initialise(RenderTarget* objRender);
    // The image held, for views into it; nullptr after Filename(""). Valid until the next load or picture.
    const cBitmap* Image() const { return m_cBitmap.get(); }

private:
    bool IsInitialised() const;
    void ReportError(LONG lNumber, const std::wstring& sMessage) const;
    void ResetTile();

    std::wstring m_sFilename;
    std::unique_ptr<cBitmap> m_cBitmap;
    RenderTarget* m_objRender = nullptr;
};
