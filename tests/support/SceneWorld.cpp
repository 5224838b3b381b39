/*
 * Builds a simulated desktop for a saver run and reads its pixels back for comparison. StartWorld
 * resets the host and the simulation, lays out monitors, fills the asset folder and paints the
 * desktop from a pattern function. PatternPixels computes the same pattern without a DC, so a test
 * can compare it with what WindowPixels or ReadWhole returns. EveryPump sets a hook that looks
 * into the running saver and shares the pump count with StartWorld; TearDown removes it.
 */
#include "SceneWorld.h"

#include "platform/Drawing.h"
#include "platform/sim/SimFiles.h"

#include <algorithm>

namespace scenetest {

plat::MonitorInfo Monitor(LONG left, LONG top, LONG width, LONG height, bool primary, UINT dpi) {
    return plat::MonitorInfo{RECT{left, top, left + width, top + height}, primary, dpi};
}

// Needs at least one monitor, since the first one seeds the result.
RECT Bounds(const std::vector<plat::MonitorInfo>& monitors) {
    RECT r = monitors.front().rect;
    for (const plat::MonitorInfo& m : monitors) {
        r.left = std::min(r.left, m.rect.left);
        r.top = std::min(r.top, m.rect.top);
        r.right = std::max(r.right, m.rect.right);
        r.bottom = std::max(r.bottom, m.rect.bottom);
    }
    return r;
}

// Right and bottom are exclusive, so a point on the border of two adjoining monitors belongs to
// one of them.
bool Inside(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The offset keeps coordinates down to -4096 non-negative before the arithmetic. (0, 0) gives
// black, (1, 0) gives RGB(7, 0, 3).
COLORREF DesktopPixel(int x, int y) {
    const unsigned ux = static_cast<unsigned>(x + 4096), uy = static_cast<unsigned>(y + 4096);
    return RGB((ux * 7) & 0xFF, (uy * 5) & 0xFF, ((ux ^ uy) * 3) & 0xFF);
}

// COLORREF holds red in its low byte, so this makes red odd: black at (0, 0) becomes RGB(1, 0, 0).
COLORREF NeverBlackDesktopPixel(int x, int y) {
    return DesktopPixel(x, y) | 1;
}

std::vector<COLORREF> PatternPixels(const RECT& r, PixelPattern pattern) {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top));
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            pixels.push_back(pattern(x, y));
    return pixels;
}

std::vector<COLORREF> ReadWhole(HDC hDC, LONG width, LONG height) {
    return sim::ReadPixels(hDC, 0, 0, width, height);
}

std::vector<COLORREF> WindowPixels(HWND hWnd, LONG width, LONG height) {
    HDC hDC = plat::GetDC(hWnd);
    std::vector<COLORREF> pixels = ReadWhole(hDC, width, height);
    plat::ReleaseDC(hWnd, hDC);
    return pixels;
}

// The pump hook captures this fixture, so it must not outlive the test.
void SceneWorldTest::TearDown() {
    sim::OnDoEvents(nullptr);
    sim::OnMessageBox(nullptr);
    HostTest::TearDown();
}

void SceneWorldTest::StartWorld(const std::vector<plat::MonitorInfo>& monitors, const WorldOptions& options) {
    Module1::ResetForTests();
    // The primary is taken by position, not by its flag.
    const RECT primary = monitors.front().rect;
    sim::Reset(primary.right - primary.left, primary.bottom - primary.top);
    sim::SetMonitors(monitors);
    if (options.seed)
        sim::SeedRandom(*options.seed);
    pumps = 0;
    exe = std::make_unique<testsupport::TempFolder>();
    sim::SetExecutableFolder(exe->Path());
    assets = std::filesystem::path(sim::SimFiles::NativePath(exe->Path())) / "zelvosoftware" / "quillow";
    for (const std::string& folder : options.sheetFolders) {
        std::filesystem::create_directories(assets / folder);
        // copy_file throws if the target exists, so a folder must not be listed twice.
        for (const auto& sheet : std::filesystem::directory_iterator(QUILLOW_SHEETS_DIR))
            if (sheet.is_regular_file()) // the shipped sets for other scales lie in sub-folders
                std::filesystem::copy_file(sheet.path(), assets / folder / sheet.path().filename());
    }
    screen = plat::VirtualScreenRect();
    HDC hScreen = plat::GetDC(nullptr);
    for (LONG y = screen.top; y < screen.bottom; ++y)
        for (LONG x = screen.left; x < screen.right; ++x)
            plat::SetPixel(hScreen, x, y, options.desktop(x, y));
    plat::ReleaseDC(nullptr, hScreen);
}

void SceneWorldTest::StartWorld(LONG width, LONG height, const WorldOptions& options) {
    StartWorld({Monitor(0, 0, width, height, true)}, options);
}

std::optional<UINT> SceneWorldTest::RunSaver(const SaverSettings& settings) {
    return hosttest::ExitCodeOf([&settings] { Module1::StartSaver(settings); });
}

// With throughout, the scene check ends after the first call, so fn may then meet a form with no
// scenes and must check before using Scene(0). Pumps without a form are neither passed on nor
// counted.
void SceneWorldTest::EveryPump(std::function<void(Form1Probe&, int)> fn, bool throughout) {
    sim::OnDoEvents([this, fn, throughout] {
        Form1* form = Module1::SaverForm();
        if (!form || ((pumps == 0 || !throughout) && Form1Probe(*form).SceneCount() == 0))
            return;
        Form1Probe probe(*form);
        fn(probe, ++pumps);
    });
}

} // namespace scenetest
