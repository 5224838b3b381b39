#include "X11Transport.h"

// Xlib's interface for extensions, kept to this file: it defines macros (min, max) that other code would
// trip over.
#include <X11/Xlibint.h>

namespace x11 {

// Both hold the display's lock, as Xlib's own calls do around these.

void FlushRequests(Display* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

void ReadEverything(Display* display) {
    LockDisplay(display);
    _XEventsQueued(display, QueuedAfterReading);
    UnlockDisplay(display);
}

} // namespace x11
