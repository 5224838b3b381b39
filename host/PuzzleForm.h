// The holder of the preview picture. The preview mode opens no window of its own: it only needs the picture
// in a device context it can copy from, so this form is never shown and is nothing but its picture box.
#pragma once

#include "platform/Drawing.h"

class PuzzleForm {
public:
    // Loads the preview picture into Picture1's surface.
    PuzzleForm();
    ~PuzzleForm();
    PuzzleForm(const PuzzleForm&) = delete;
    PuzzleForm& operator=(const PuzzleForm&) = delete;

    // The device context of the picture box: the picture at (0, 0) on white. The surface covers the whole
    // block the preview copies, so the columns and the row beyond the picture come out white as well.
    HDC Picture1() const { return m_hDC; }

private:
    void DrawPicture();

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOldBitmap = nullptr;
};
