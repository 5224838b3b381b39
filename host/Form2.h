// The about dialog of the settings request. The saver has no settings of its own, so "/C" shows the logo, a
// button that opens the maker's web site and a Close button. It is shown not modal and without an owner;
// the process lives as long as it is open.
#pragma once

#include <memory>

class Form2 {
public:
    Form2();
    ~Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    // Creates the dialog and shows it, centred on the screen, with the focus on CmdClose.
    void Show();
    bool Visible() const { return m_bVisible; }

    // Ends the program at once.
    void CmdClose_Click();
    // Opens the maker's web site; the dialog stays open.
    void CmdWebsite_Click();

private:
    // The dialog window and its pictures, as the side that shows it keeps them.
    struct Window;

    std::unique_ptr<Window> m_window;
    bool m_bVisible = false;
};
