// The simulated monitors: a layout that the tests set, the desktop that spans it, windows placed on it, and
// the notice every window gets when it changes.
#include "platform/Drawing.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the display-change notices of one window.
class Listener : public plat::WindowEvents {
public:
    void OnDisplayChange() override { ++changes; }
    int changes = 0;
};

plat::MonitorInfo Monitor(LONG left, LONG top, LONG right, LONG bottom, bool primary, UINT dpi = 96) {
    return plat::MonitorInfo{RECT{left, top, right, bottom}, primary, dpi};
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(SimMonitors, OneMonitorOfTheScreenUntilATestSetsALayout) {
    sim::Reset(64, 48);
    const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(SameRect(monitors[0].rect, RECT{0, 0, 64, 48}));
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].dpi, 96u);
    EXPECT_TRUE(SameRect(plat::VirtualScreenRect(), RECT{0, 0, 64, 48}));
}

// The desktop's DCs count from the primary monitor's corner, so a monitor left of it is reached at
// negative x; the screen size is the primary's; the primary comes first whatever the order given.
TEST(SimMonitors, TheDesktopSpansEveryMonitorAndCountsFromThePrimary) {
    sim::Reset(64, 48);
    sim::SetMonitors({Monitor(-30, 10, 0, 30, false, 144), Monitor(0, 0, 40, 20, true)});
    const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[1].dpi, 144u);
    EXPECT_TRUE(SameRect(plat::VirtualScreenRect(), RECT{-30, 0, 40, 30}));
    EXPECT_EQ(plat::ScreenWidth(), 40);
    EXPECT_EQ(plat::ScreenHeight(), 20);

    HDC screen = plat::GetDC(nullptr);
    EXPECT_EQ(plat::SetPixel(screen, -30, 29, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(plat::SetPixel(screen, 39, 0, RGB(4, 5, 6)), RGB(4, 5, 6));
    EXPECT_EQ(plat::SetPixel(screen, -31, 0, RGB(4, 5, 6)), CLR_INVALID);
    EXPECT_EQ(sim::ReadPixels(screen, -30, 29, 1, 1), std::vector<COLORREF>{RGB(1, 2, 3)});
    HDC copy = plat::CreateCompatibleDC(screen);
    HBITMAP bitmap = plat::CreateCompatibleBitmap(screen, 70, 30);
    HGDIOBJ old = plat::SelectObject(copy, bitmap);
    plat::BitBlt(copy, 0, 0, 70, 30, screen, -30, 0, SRCCOPY);
    EXPECT_EQ(plat::GetPixel(copy, 0, 29), RGB(1, 2, 3));
    EXPECT_EQ(plat::GetPixel(copy, 69, 0), RGB(4, 5, 6));
    plat::SelectObject(copy, old);
    plat::DeleteObject(bitmap);
    plat::DeleteDC(copy);
    plat::ReleaseDC(nullptr, screen);
}

// A saver window covers the virtual screen; a change of layout reaches every window once, at the next
// pump; SetWindowPos moves and sizes a window unless it shows or hides it.
TEST(SimMonitors, WindowsCoverTheLayoutAndHearOfItsChanges) {
    sim::Reset(64, 48);
    sim::SetMonitors({Monitor(0, 0, 40, 20, true), Monitor(-30, 0, 0, 30, false)});
    Listener first, second;
    HWND a = plat::CreateSaverWindow(&first, L"a");
    HWND b = plat::CreateSaverWindow(&second, L"b");
    EXPECT_TRUE(SameRect(sim::WindowRect(a), RECT{-30, 0, 40, 30}));

    sim::SetMonitors({Monitor(0, 0, 40, 20, true)});
    sim::SetMonitors({Monitor(0, 0, 50, 20, true)});
    EXPECT_EQ(first.changes, 0);
    plat::DoEvents();
    plat::DoEvents();
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(second.changes, 1);
    EXPECT_TRUE(SameRect(sim::WindowRect(a), RECT{-30, 0, 40, 30})); // the system moves no window

    plat::SetWindowPos(a, nullptr, 0, 0, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(SameRect(sim::WindowRect(a), RECT{0, 0, 50, 20}));
    plat::SetWindowPos(a, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW);
    EXPECT_TRUE(SameRect(sim::WindowRect(a), RECT{0, 0, 50, 20}));
    plat::ShowWindow(a);
    HDC dc = plat::GetDC(a);
    EXPECT_EQ(sim::ReadPixels(dc, 49, 19, 2, 1), (std::vector<COLORREF>{RGB(100, 100, 100), CLR_INVALID}));
    plat::ReleaseDC(a, dc);
    plat::DestroyWindow(a);
    plat::DestroyWindow(b);
}
