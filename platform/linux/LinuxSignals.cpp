#include "LinuxSignals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace lnx {

namespace {

volatile sig_atomic_t g_pending = 0;
int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    g_pending = 1;
    const char byte = 1;
    // A full pipe already says what this byte would.
    (void)!::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void LinuxSignals::Install() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::sigaction(signal, &action, nullptr);
}

int LinuxSignals::Fd() {
    return g_pipe[0];
}

bool LinuxSignals::Pending() {
    return g_pending != 0;
}

bool LinuxSignals::Take() {
    // The pipe is read only when a signal came: an empty pipe would cost a system call per look.
    if (g_pending == 0)
        return false;
    g_pending = 0;
    if (g_pipe[0] >= 0) {
        char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
    }
    return true;
}

} // namespace lnx
