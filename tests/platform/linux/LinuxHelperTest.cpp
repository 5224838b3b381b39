// A helper program run to its end: its messages, its exit code, the time it may take, and a termination
// signal, which XScreenSaver's daemon sends when the user comes back, ending the wait at once.
#include "platform/linux/LinuxHelper.h"
#include "platform/linux/LinuxSignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using lnx::LinuxHelper;
using lnx::LinuxSignals;

namespace {

// A script that notes the process it runs in (which then becomes the command) in a file, and the file.
struct NotedHelper {
    NotedHelper() : file("/tmp/quillow-helper." + std::to_string(::getpid())) {}
    ~NotedHelper() { std::remove(file.c_str()); }
    std::string Script(const std::string& command) const { return "echo $$ >" + file + "; " + command; }
    // Whether the process noted is gone, its end collected.
    bool Gone() const {
        std::ifstream noted(file);
        pid_t pid = 0;
        return noted >> pid && pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
    }
    const std::string file;
};

} // namespace

TEST(LinuxHelper, RunsTheHelperToItsEndAndKeepsWhatItSays) {
    struct Case {
        const char* script;
        int seconds;
        LinuxHelper::Outcome outcome;
        const char* messages;
    };
    const Case cases[] = {
        {"echo seen >&2; echo unseen", 10, LinuxHelper::Outcome::Succeeded, "seen\n"},
        {"echo no >&2; exit 3", 10, LinuxHelper::Outcome::Failed, "no\n"},
        {"exec sleep 5", 1, LinuxHelper::Outcome::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const NotedHelper helper;
        std::string messages;
        EXPECT_EQ(LinuxHelper::Run({"/bin/sh", "-c", helper.Script(c.script)}, c.seconds, messages),
                  c.outcome);
        EXPECT_EQ(messages, c.messages);
        EXPECT_TRUE(helper.Gone());
    }
    std::string messages;
    EXPECT_EQ(LinuxHelper::Run({"/nonexistent/helper"}, 10, messages), LinuxHelper::Outcome::Failed);
}

TEST(LinuxHelper, ATerminationSignalEndsTheWaitAndTheHelper) {
    LinuxSignals::Install();
    // From outside, a moment after the helper started, as the daemon sends it; the helper would take
    // longer than the wait may last.
    std::thread daemon([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), SIGTERM);
    });
    const NotedHelper helper;
    std::string messages;
    const LinuxHelper::Outcome outcome =
        LinuxHelper::Run({"/bin/sh", "-c", helper.Script("exec sleep 60")}, 10, messages);
    daemon.join();

    EXPECT_EQ(outcome, LinuxHelper::Outcome::Ended);
    EXPECT_TRUE(helper.Gone());
    EXPECT_TRUE(LinuxSignals::Take()) << "the signal is left for the event pump";
}
