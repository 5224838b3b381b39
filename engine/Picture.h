// A picture handed to the engine as an image to copy (a sprite sheet, a mask, a tile's image): it owns one
// bitmap, not selected into any device context, and deletes it when it goes. The engine only reads the
// bitmap through Handle() and copies it; it never keeps or deletes it.
#pragma once

#include "platform/Drawing.h"

#include <string>

class Picture {
public:
    // Takes ownership of hBmp, which may be 0 (a picture without an image).
    explicit Picture(HBITMAP hBmp = nullptr) : m_hBmp(hBmp) {}
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;

    // The .bmp file at its own size; a picture without an image when the file cannot be read.
    static Picture FromFile(const std::wstring& sFile);

    HBITMAP Handle() const { return m_hBmp; }

private:
    HBITMAP m_hBmp;
};
