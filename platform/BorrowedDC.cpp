/*
 * Pairs each GetDC with one ReleaseDC for the same window.
 */
#include "platform/BorrowedDC.h"

BorrowedDC::BorrowedDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(plat::GetDC(hWnd)) {}

BorrowedDC::~BorrowedDC() {
    // Null means GetDC lent nothing.
    if (m_hDC)
        plat::ReleaseDC(m_hWnd, m_hDC);
}
