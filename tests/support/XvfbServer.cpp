#include "XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

std::string g_name;

} // namespace

const std::string& XvfbServer::Name() {
    return g_name;
}

void XvfbServer::SetUp() {
    // The server picks a free display itself and names it on a pipe once it accepts clients: no other
    // server started at the same moment can be taken for this one.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string args[] = {"Xvfb",       "-displayfd", "3",   "-screen", "0",
                          "320x240x24", "-nolisten",  "tcp", "-noreset"};
    char* argv[10] = {};
    for (int i = 0; i < 9; ++i)
        argv[i] = &args[i][0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ASSERT_EQ(spawned, 0) << "Xvfb could not start";
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb named no display";
    g_name = ":" + number;
    ::setenv("DISPLAY", g_name.c_str(), 1);
}

void XvfbServer::TearDown() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

namespace {

// One server for the whole test program.
::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new XvfbServer);

} // namespace
