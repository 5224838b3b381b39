// Sends the requests Xlib holds to the server, and nothing more. XFlush also reads the connection for
// news afterwards, a system call that finds nothing in almost every frame: the event pump reads the
// connection itself, when its wait found data there.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

void FlushRequests(Display* display);

} // namespace x11
