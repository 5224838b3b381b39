// Two ways into Xlib's connection below its public interface.
//
// FlushRequests sends the requests Xlib holds to the server, and nothing more. XFlush also reads the
// connection for news afterwards, a system call that finds nothing in almost every frame: the event pump
// reads the connection itself, when it may hold something.
//
// ReadEverything puts every event the server has sent into Xlib's queue: the ones on the socket and the
// ones the library took in while it was sending or waiting for a reply. XEventsQueued reads nothing while
// the queue holds an event, and so would leave the latter unseen by a wait on the socket.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

void FlushRequests(Display* display);
void ReadEverything(Display* display);

} // namespace x11
