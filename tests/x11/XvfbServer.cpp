/*
 * Runs one Xvfb for the whole test program. SetUp picks a display number, spawns the server, sets
 * DISPLAY and waits for a connection to succeed; TearDown stops the process. The registration at
 * the end makes GoogleTest call both around the tests.
 */
#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

std::string g_name;

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

const std::string& XvfbServer::Name() {
    return g_name;
}

void XvfbServer::SetUp() {
    // A socket or a lock file marks a number as taken: with X90 and .X91-lock present, the loop
    // stops at 92.
    int number = 90;
    while (Exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           Exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    g_name = ":" + std::to_string(number);
    std::string args[] = {"Xvfb", g_name, "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset"};
    // The ninth entry stays null and ends the argument list.
    char* argv[9] = {};
    for (int i = 0; i < 8; ++i)
        argv[i] = &args[i][0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01, 0);
    ASSERT_EQ(posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ), 0) << "Xvfb could not start";
    posix_spawn_file_actions_destroy(&actions);
    ::setenv("DISPLAY", g_name.c_str(), 1);
    // A successful spawn does not mean the server listens yet, so connecting is retried every 25
    // ms, about five seconds in all.
    for (int i = 0; i < 200; ++i) {
        if (Display* display = XOpenDisplay(g_name.c_str())) {
            XCloseDisplay(display);
            return;
        }
        ::usleep(25 * 1000);
    }
    FAIL() << "Xvfb " << g_name << " did not answer";
}

void XvfbServer::TearDown() {
    // kill with pid 0 would signal the test program's own process group.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

namespace {

// One server for the whole test program.
::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new XvfbServer);

} // namespace
