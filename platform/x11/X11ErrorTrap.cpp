#include "X11ErrorTrap.h"

namespace x11 {

namespace {

// The innermost trap in place: Xlib calls its error handler with no context of the caller's.
X11ErrorTrap* g_trap = nullptr;

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : m_display(display), m_first(NextRequest(display)), m_previous(XSetErrorHandler(OnError)),
      m_outer(g_trap) {
    g_trap = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    g_trap = m_outer;
    XSetErrorHandler(m_previous);
}

int X11ErrorTrap::Finish() {
    XSync(m_display, False);
    return m_error;
}

int X11ErrorTrap::OnError(Display* display, XErrorEvent* error) {
    for (X11ErrorTrap* trap = g_trap; trap; trap = trap->m_outer) {
        if (trap->m_display == display && error->serial >= trap->m_first) {
            if (trap->m_error == Success)
                trap->m_error = error->error_code;
            return 0;
        }
    }
    // An older request's error: the handler outside every trap decides.
    X11ErrorTrap* outermost = g_trap;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    return outermost && outermost->m_previous ? outermost->m_previous(display, error) : 0;
}

} // namespace x11
