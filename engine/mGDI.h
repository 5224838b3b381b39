// The four helpers through which every engine class obtains and gives back an off-screen surface: a memory
// DC with a bitmap selected into it. Its owner keeps the surface as three handles declared side by side
// (the DC, our bitmap, and the bitmap the DC held before ours) and passes them by reference; keeping the
// third lets the DC get its own bitmap back before ours is deleted, which GDI needs to free both.
//
// bMono is true only for a transparency mask. The helpers raise nothing and show nothing: the result is
// their only report, true only when the whole surface was made.
#pragma once

#include "platform/Drawing.h"

#include <string>

class Picture;

namespace mGDI {

// A blank lWidth x lHeight surface in the display's format, or monochrome when bMono is true. On failure
// hDC may be left set without a bitmap; DeleteBitmapDC frees it.
bool CreateBitmapDC(bool bMono, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld, LONG lWidth, LONG lHeight);

// A surface holding the .bmp file at sFile, at its own size and in the file's format. On failure all three
// handles are 0 and nothing is left behind.
bool LoadBitmapDC(bool bMono, const std::wstring& sFile, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld);

// A surface holding a copy of the picture's bitmap at its own size: in the display's format, or in the
// picture's own format when bMono is true. The picture's bitmap is left as it was and selected nowhere.
// A picture without an image gives false and makes nothing. On failure hDC may be left set (see above).
bool PictureBitmapDC(bool bMono, const Picture& oPic, HDC& hDC, HBITMAP& hBmp, HBITMAP& hBmpOld);

// Frees a surface made by one of the helpers above. Does nothing when hDC is 0, so calling it twice, or on
// a triple that never held a surface, is harmless. hBmpOld keeps its value.
void DeleteBitmapDC(HDC& hDC, HBITMAP& hBmp, HBITMAP hBmpOld);

} // namespace mGDI
