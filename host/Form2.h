// The about dialog: the logo, a button that opens the maker's web site and a Close button. Shown on its
// own (not modal, without an owner) the process lives as long as it is open; shown from the settings
// dialog it is modal to it, and Close returns there.
#pragma once

#include "platform/Drawing.h"

#include <memory>

class Form2 {
public:
    Form2();
    ~Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    // Creates the dialog and shows it, centred on the screen, with the focus on CmdClose.
    void Show();
    // Shows the dialog modal to hOwner, centred over it, with the focus on CmdClose; returns once it is
    // closed.
    void ShowModal(HWND hOwner);
    bool Visible() const { return m_bVisible; }

    // Ends the program at once; shown modal, closes the dialog only.
    void CmdClose_Click();
    // Opens the maker's web site; the dialog stays open.
    void CmdWebsite_Click();

private:
    // The dialog window and its pictures, as the side that shows it keeps them.
    struct Window;

    // Closes the dialog shown modal.
    void CloseModal();

    std::unique_ptr<Window> m_window;
    bool m_bVisible = false;
    bool m_bModal = false;
};
