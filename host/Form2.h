// The about dialog of the settings request. The saver has no settings of its own, so "/C" shows the logo, a
// button that opens the maker's web site and a Close button. It is shown not modal and without an owner;
// the process lives as long as it is open.
#pragma once

#include "platform/Platform.h"

class Form2 {
public:
    Form2();
    ~Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    // Creates the dialog and shows it, centred on the screen, with the focus on CmdClose.
    void Show();
    bool Visible() const { return m_bVisible; }
    HWND hWnd() const { return m_hWnd; }

    // Ends the program at once.
    void CmdClose_Click();
    // Opens the maker's web site; the dialog stays open.
    void CmdWebsite_Click();

    // The dialog procedure's work on Windows (wParam and lParam as WPARAM and LPARAM).
    INT_PTR HandleMessage(HWND hDlg, UINT message, UINT_PTR wParam, INT_PTR lParam);

private:
    void OnCommand(int id);
    void Layout(int dpi);
    void LoadPictures(int dpi);
    void FreePictures();
    void CenterOnScreen();

    HWND m_hWnd = nullptr;
    HBITMAP m_hLogo = nullptr;    // Image1's picture at the dialog's DPI
    HBITMAP m_hWebsite = nullptr; // CmdWebsite's picture at the dialog's DPI
    bool m_bVisible = false;
};
