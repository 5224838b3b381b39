#include "LinuxHelper.h"

#include "LinuxSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace lnx {

namespace {

// Ends the helper at once and collects its end.
void EndHelper(pid_t child) {
    int status = 0;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
}

} // namespace

LinuxHelper::Outcome LinuxHelper::Run(const std::vector<std::string>& args, int seconds,
                                      std::string& messages) {
    // Nothing is worth waiting for once the saver is to end.
    if (LinuxSignals::Pending())
        return Outcome::Ended;
    int pipeFds[2];
    if (args.empty() || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Outcome::Failed;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return Outcome::Failed;
    }

    // The wait watches the termination signals too: the daemon sends one when the user comes back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[512];
    for (;;) {
        if (LinuxSignals::Pending()) {
            ::close(pipeFds[0]);
            EndHelper(child);
            return Outcome::Ended;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fds[2] = {{pipeFds[0], POLLIN, 0}, {LinuxSignals::Fd(), POLLIN, 0}};
        if (::poll(fds, LinuxSignals::Fd() >= 0 ? 2 : 1, static_cast<int>(left.count())) <= 0 ||
            (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break; // the helper closed its end: it has finished
        messages.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);

    // The helper closes its output when it ends; one still running gets a moment more, then goes.
    int status = 0;
    pid_t done = ::waitpid(child, &status, WNOHANG);
    for (int i = 0; done == 0 && i < 20; ++i) {
        ::usleep(50 * 1000);
        done = ::waitpid(child, &status, WNOHANG);
    }
    if (done == 0) {
        EndHelper(child);
        return Outcome::Failed;
    }
    return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Succeeded
                                                                          : Outcome::Failed;
}

} // namespace lnx
