// The simulated system has no dialogs: the about dialog only remembers that it was shown, and its button
// handlers run as they do on Windows.
#include "host/Form2.h"

struct Form2::Window {};

Form2::Form2() = default;

Form2::~Form2() = default;

void Form2::Show() {
    m_bVisible = true;
}

void Form2::ShowModal(HWND) {
    m_bModal = true;
    m_bVisible = true;
}

void Form2::CloseModal() {
    m_bVisible = false;
}
