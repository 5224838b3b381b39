// The scene tests' simulated world: a layout of monitors, a patterned desktop over all of them, the sprite
// sheets as shipped in the saver's asset folder, a run of the saver with its exit captured, and whole
// surfaces read at once. Each test makes its world with StartWorld; the host state and the simulation's
// hooks are cleared after it.
#pragma once

#include "HostTestSupport.h"
#include "SceneProbe.h"
#include "TestSupport.h"
#include "host/Module1.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenetest {

plat::MonitorInfo Monitor(LONG left, LONG top, LONG width, LONG height, bool primary = false, UINT dpi = 96);
RECT Bounds(const std::vector<plat::MonitorInfo>& monitors); // the smallest rectangle around them all
bool Inside(const RECT& r, LONG x, LONG y);
bool SameRect(const RECT& a, const RECT& b);

using PixelPattern = COLORREF (*)(int x, int y);
// The desktop picture in virtual-screen coordinates, different at every nearby place, so that a part cut
// from the wrong place shows.
COLORREF DesktopPixel(int x, int y);
// The same picture with no black pixel, for tests where black means "nothing drawn".
COLORREF NeverBlackDesktopPixel(int x, int y);
// The pattern over the rectangle, row by row.
std::vector<COLORREF> PatternPixels(const RECT& r, PixelPattern pattern = DesktopPixel);

// Every pixel of the DC from (0, 0), row by row, in one read.
std::vector<COLORREF> ReadWhole(HDC hDC, LONG width, LONG height);
// Every pixel of the window's client area of the given size, row by row, in one read.
std::vector<COLORREF> WindowPixels(HWND hWnd, LONG width, LONG height);

struct WorldOptions {
    std::optional<uint32_t> seed = 7;             // of the simulated random numbers; none: as after a reset
    std::vector<std::string> sheetFolders = {""}; // the asset sub-folders that get the shipped sheets
    PixelPattern desktop = DesktopPixel;
};

class SceneWorldTest : public hosttest::HostTest {
protected:
    void TearDown() override;

    // A fresh world: the monitors (the primary first), the desktop picture over all of them and the
    // shipped sheets in the saver's asset folder; the pump count starts again.
    void StartWorld(const std::vector<plat::MonitorInfo>& monitors, const WorldOptions& options = {});
    // A single monitor of the given size.
    void StartWorld(LONG width, LONG height, const WorldOptions& options = {});

    // Starts the saver with the settings; the exit code once something ended the simulated process.
    std::optional<UINT> RunSaver(const SaverSettings& settings = SaverSettings{});

    // Calls fn at each of the frame loop's event pumps that find a scene (or, with throughout, at every
    // pump from the first such one on); n counts the calls from 1.
    void EveryPump(std::function<void(Form1Probe&, int)> fn, bool throughout = false);

    std::unique_ptr<testsupport::TempFolder> exe;
    std::filesystem::path assets; // the saver's asset folder, as a native path
    RECT screen{};                // the virtual screen
    int pumps = 0;
};

} // namespace scenetest
