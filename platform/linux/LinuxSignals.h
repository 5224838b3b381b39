// Termination signals turned into a flag and a byte on a pipe, so that the event pump can wait for them
// beside the display connection and act on them outside the signal handler.
#pragma once

namespace lnx {

class LinuxSignals {
public:
    // Catches SIGTERM, SIGINT, SIGHUP and SIGQUIT from now on. Safe to call more than once.
    static void Install();
    static int Fd();       // the pipe's reading end; -1 before Install
    static bool Pending(); // a signal came and was not taken yet
    static bool Take();    // Pending(), and forgets it
};

} // namespace lnx
