#include "X11Flush.h"

// Xlib's interface for extensions, kept to this file: it defines macros (min, max) that other code would
// trip over.
#include <X11/Xlibint.h>

namespace x11 {

void FlushRequests(Display* display) {
    _XSend(display, nullptr, 0);
}

} // namespace x11
