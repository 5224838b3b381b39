// Shared by the host's tests: a fresh simulated world and host state for every test, ways to run host
// code that may end the simulated process, and a saver installed with tiny sprite sheets.
#pragma once

#include "TestSupport.h"
#include "host/Module1.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The system state of a running saver, set up as the saver sets it up (without a saver window): cursor
// hidden, every taskbar hidden and, where the password option applies, the system told that a saver runs.
// Recorded calls are cleared afterwards.
inline void EnterRunningSaverState() {
    Module1::HideCursorFully();
    Module1::EnterSaverSession(nullptr);
    sim::ClearCalls();
}

// A saver installed in a scratch folder: its asset folder holds the eight sprite sheets with the grids
// the scene expects, drawn small (cells of a few pixels) so that a run costs little. The simulated
// executable folder points at it from construction and after each Use.
class SaverFolder {
public:
    SaverFolder();
    void Use() const;
    std::filesystem::path Assets() const;
    // The names of the asset folder's files that are the background file in any letter case.
    std::vector<std::string> BackgroundFiles() const;

private:
    testsupport::TempFolder m_folder;
};

} // namespace hosttest
