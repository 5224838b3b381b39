// A device context lent by a window through GetDC. The system lends only a few of them at a time, so each
// goes back with ReleaseDC when its borrower is done with it, on every path, exceptions included: a local
// loan before the code that took it returns, a window's own DC when its window is unloaded. The destructor
// makes sure it does.
#pragma once

#include "platform/Drawing.h"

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
