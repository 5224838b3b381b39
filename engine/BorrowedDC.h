// A device context lent by a window through GetDC. The system lends only a few of them at a time, so each
// must go back with ReleaseDC before the code that took it returns, on every path, exceptions included;
// the destructor makes sure it does.
#pragma once

#include "platform/Platform.h"

class BorrowedDC {
public:
    explicit BorrowedDC(HWND hWnd);
    ~BorrowedDC();
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;

    HDC Handle() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};
