// A private Xvfb for the tests of the X11 side, started once for the test program (a GoogleTest
// environment) on a free display number; DISPLAY names it while the tests run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

class XvfbServer : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static const std::string& Name(); // ":N"

private:
    pid_t m_pid = 0;
};
