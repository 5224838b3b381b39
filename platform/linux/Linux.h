// Control of the Linux program's display, whichever system it runs on (each has its own Start: x11::Start,
// ...): its end, and what happens when the saver is asked from outside to end.
#pragma once

#include <functional>

namespace lnx {

// Frees everything the saver holds on its display and closes the connection. Safe to call when nothing runs.
void Stop();
bool Started();

// Called from the event pump when the saver is asked to end from outside: a termination signal, or its
// window closed or destroyed. By default the program ends at once with exit code 0.
void OnEndRequest(std::function<void()> handler);
// SIGTERM, SIGINT, SIGHUP and SIGQUIT become end requests, handled at the next event pump (they never
// act inside the signal handler).
void CatchEndSignals();

} // namespace lnx
