// Shared by the host's tests: a fresh simulated world and host state for every test, and ways to run host
// code that may end the simulated process.
#pragma once

#include "host/Module1.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hosttest {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::ResetForTests();
        sim::Reset();
    }
    void TearDown() override { Module1::ResetForTests(); }
};

// Runs the code; the exit code when it ended the simulated process, nothing when it returned.
template <class Code> std::optional<UINT> ExitCodeOf(Code&& code) {
    try {
        code();
    } catch (const sim::ProcessExit& exit) {
        return exit.code;
    }
    return std::nullopt;
}

// The names of the recorded calls in order, a run of ShowCursor calls counted as one.
inline std::vector<std::string> CallOrder() {
    std::vector<std::string> names;
    for (const sim::Call& call : sim::Calls()) {
        if (names.empty() || names.back() != call.name || call.name != "ShowCursor") {
            names.push_back(call.name);
        }
    }
    return names;
}

inline intptr_t Number(HWND hWnd) {
    return reinterpret_cast<intptr_t>(hWnd);
}

// The system state of a running saver: cursor hidden, taskbar hidden and, where the password option
// applies, the system told that a saver runs. Recorded calls are cleared afterwards.
inline void EnterRunningSaverState() {
    while (plat::ShowCursor(FALSE) >= -5) {
    }
    plat::SetWindowPos(sim::TaskbarWindow(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW);
    if (Module1::PasswordOptionApplies()) {
        DWORD zero = 0;
        plat::SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 1, &zero, 0);
    }
    sim::ClearCalls();
}

} // namespace hosttest
