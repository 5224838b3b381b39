// The simulated system keeps count of what the program holds, refuses what Windows refuses, and gives each
// test a fresh world: the counts and refusals are what the engine's leak and misuse tests rely on.
#include "TestSupport.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

namespace {

// Creates, borrows, selects and deletes objects through the platform calls and checks the
// simulation's counters after the steps that matter. Bitmaps and memory DCs the program makes are
// counted apart from DCs it borrows from a window, so a leak of either kind shows up by itself.
// Refusals appear as false, 0, a null handle or CLR_INVALID and leave the counts alone. The
// counters are shared by the whole process, so a reset before each test is what makes the exact
// numbers hold.
constexpr COLORREF kRed = RGB(255, 0, 0);
// A window has this colour all over once it is shown and before anything is drawn into it.
constexpr COLORREF kFrame = RGB(100, 100, 100);

class SimObjects : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
};

} // namespace

TEST_F(SimObjects, BitmapsAndMemoryDCsCountUntilDeletedAndASelectedBitmapCannotBeDeleted) {
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
    const HDC dc = plat::CreateCompatibleDC(0);
    // A new memory DC already holds a bitmap, one bit deep. It is kept here because selecting it
    // again is how the DC lets go of another one.
    const HBITMAP initial = sim::SelectedBitmap(dc);
    EXPECT_EQ(sim::BitsPerPixel(initial), 1);
    const HBITMAP bitmap = plat::CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(sim::LiveGdiObjects(), 2) << "the DC's initial bitmap belongs to the system";

    // SelectObject returns what was selected before, which callers rely on to put it back.
    EXPECT_EQ(plat::SelectObject(dc, bitmap), HGDIOBJ(initial));
    EXPECT_EQ(sim::SelectedBitmap(dc), bitmap);
    EXPECT_FALSE(plat::DeleteObject(bitmap));
    EXPECT_EQ(sim::LiveGdiObjects(), 2) << "a bitmap deleted while selected stays alive";
    // With the initial bitmap back in place nothing holds the other one, and the deletion refused
    // above now succeeds.
    plat::SelectObject(dc, initial);
    EXPECT_TRUE(plat::DeleteObject(bitmap));
    EXPECT_FALSE(plat::DeleteObject(bitmap)) << "twice";
    // A depth of 0 means that the handle names no bitmap any more.
    EXPECT_EQ(sim::BitsPerPixel(bitmap), 0);
    EXPECT_TRUE(plat::DeleteDC(dc));
    EXPECT_EQ(sim::LiveGdiObjects(), 0);

    // A deleted DC is no DC at all.
    EXPECT_EQ(plat::GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(plat::SetBkColor(dc, kRed), CLR_INVALID);
    // WHITENESS needs no source, so the null source is not the reason for the failure; the deleted
    // target is.
    EXPECT_FALSE(plat::BitBlt(dc, 0, 0, 1, 1, 0, 0, 0, WHITENESS));
    EXPECT_EQ(plat::SelectObject(dc, initial), HGDIOBJ{});

    // Deleting a DC lets go of its bitmap, which can then be deleted.
    const HDC other = plat::CreateCompatibleDC(0);
    const HBITMAP held = plat::CreateCompatibleBitmap(other, 2, 2);
    plat::SelectObject(other, held);
    // DeleteObject takes a memory DC as well as DeleteDC does, even with a bitmap still selected.
    EXPECT_TRUE(plat::DeleteObject(other));
    EXPECT_TRUE(plat::DeleteObject(held));
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
}

TEST_F(SimObjects, EmptyAndOversizedBitmapsAreNotCountedObjects) {
    const HDC dc = plat::CreateCompatibleDC(0);
    const HBITMAP empty = plat::CreateCompatibleBitmap(dc, 0, 0);
    EXPECT_EQ(empty, sim::SelectedBitmap(dc)) << "the shared 1 x 1 bitmap";
    // Deleting the shared bitmap reports success but changes nothing, so a caller may treat it
    // like any other bitmap.
    EXPECT_TRUE(plat::DeleteObject(empty));
    EXPECT_EQ(sim::BitsPerPixel(empty), 1) << "and it is never deleted";
    EXPECT_EQ(plat::CreateCompatibleBitmap(dc, 32768, 1), HBITMAP{}) << "a side over 32767";
    EXPECT_EQ(plat::CreateCompatibleBitmap(dc, 1, 32768), HBITMAP{}) << "a side over 32767";
    // 65536 * 65536 wraps to 0 in 32 bits, so a limit checked only on such a product would let
    // this size through.
    EXPECT_EQ(plat::CreateCompatibleBitmap(dc, 65536, 65536), HBITMAP{}) << "2^32 pixels, 0 in 32 bits";
    // Any side an X server takes, as a desk of five 4K monitors side by side needs (19200).
    const HBITMAP wide = plat::CreateCompatibleBitmap(dc, 32767, 2);
    EXPECT_NE(wide, HBITMAP{});
    EXPECT_TRUE(plat::DeleteObject(wide));
    EXPECT_EQ(plat::CreateCompatibleBitmap(dc, -1, 5), HBITMAP{});
    EXPECT_EQ(plat::CreateCompatibleBitmap(0, 5, 5), HBITMAP{});
    // Only the DC is left: the wide bitmap was deleted, and neither the shared bitmap nor the
    // refused ones were ever counted.
    EXPECT_EQ(sim::LiveGdiObjects(), 1);
    plat::DeleteDC(dc);
}

TEST_F(SimObjects, ABorrowedDCCountsUntilTheWindowItCameFromGivesItBack) {
    const HWND desktop = plat::GetDesktopWindow();
    const HDC screen = plat::GetDC(0);
    const HDC same = plat::GetDC(desktop);
    // Each GetDC counts, even when both calls name the same screen, so each needs a ReleaseDC of
    // its own.
    EXPECT_EQ(sim::BorrowedDCs(), 2);
    EXPECT_EQ(plat::ReleaseDC(desktop, screen), 1)
        << "no window and the desktop window name the screen alike";
    // A refused release leaves the DC borrowed and usable, which is why it can still be given back
    // properly below.
    EXPECT_EQ(plat::ReleaseDC(sim::TaskbarWindow(), same), 0) << "not the window it came from";
    EXPECT_FALSE(plat::DeleteDC(same)) << "a borrowed DC is not deleted";
    EXPECT_EQ(sim::BorrowedDCs(), 1);
    EXPECT_EQ(plat::ReleaseDC(0, same), 1);
    EXPECT_EQ(plat::ReleaseDC(0, same), 0) << "twice";
    EXPECT_EQ(plat::SetPixel(same, 0, 0, kRed), CLR_INVALID) << "a released DC draws nothing";
    EXPECT_EQ(sim::BorrowedDCs(), 0);
    // The number names no window, so there is no DC to borrow and the count stays at 0.
    EXPECT_EQ(plat::GetDC(plat::WindowFromNumber(4711)), HDC{});
    EXPECT_EQ(sim::LiveGdiObjects(), 0) << "borrowed DCs are not GDI objects of the program";
}

TEST_F(SimObjects, AWindowShowsTheFrameColourAndTakesDrawingOnlyWhileShown) {
    const HWND window = plat::CreateSaverWindow(nullptr, L"Saver");
    EXPECT_EQ(sim::LastCreatedWindow(), window);
    EXPECT_FALSE(sim::IsVisible(window));
    // Borrowed while the window is hidden. The same DC begins to work once the window is shown,
    // without being fetched again.
    const HDC dc = plat::GetDC(window);
    EXPECT_EQ(plat::SetPixel(dc, 1, 1, kRed), CLR_INVALID) << "hidden: nothing of it is on the screen";
    EXPECT_EQ(plat::GetPixel(dc, 1, 1), CLR_INVALID);

    plat::ShowWindow(window);
    EXPECT_TRUE(sim::IsVisible(window));
    EXPECT_EQ(plat::GetPixel(dc, 0, 0), kFrame);
    EXPECT_EQ(plat::GetPixel(dc, 63, 47), kFrame) << "it covers the whole 64 x 48 screen";
    // Columns run from 0 to 63, so 64 is the first one outside.
    EXPECT_EQ(plat::GetPixel(dc, 64, 0), CLR_INVALID);
    EXPECT_EQ(plat::SetPixel(dc, 1, 1, kRed), kRed);
    EXPECT_EQ(plat::GetPixel(dc, 1, 1), kRed);

    testsupport::Surface copy(2, 2);
    plat::BitBlt(copy.dc, 0, 0, 2, 2, dc, 0, 0, SRCCOPY);
    // Pixels are listed row by row, so the red one at (1, 1) comes last. The copy also shows that
    // a window can be the source of a BitBlt.
    EXPECT_TRUE(testsupport::PixelsAre(copy, {kFrame, kFrame, kFrame, kRed}));

    // The screen is a picture of its own: what the saver draws into its window does not reach it.
    const HDC screen = plat::GetDC(0);
    EXPECT_EQ(plat::GetPixel(screen, 1, 1), RGB(0, 0, 0));
    plat::ReleaseDC(0, screen);

    plat::DestroyWindow(window);
    EXPECT_FALSE(plat::IsWindow(window));
    EXPECT_EQ(plat::GetPixel(dc, 1, 1), CLR_INVALID);
    EXPECT_EQ(sim::BorrowedDCs(), 1) << "destroying the window does not give its DC back";
    // The handle of the destroyed window is still accepted here, so a program may release its DC
    // after the window has gone.
    EXPECT_EQ(plat::ReleaseDC(window, dc), 1);
}

TEST_F(SimObjects, OneBitSurfacesKeepTheNearerOfBlackAndWhite) {
    testsupport::Surface mask(4, 1, testsupport::Surface::Mono);
    // Red is one channel away from black and two from white, so it turns black; cyan is the other
    // way round and turns white. The greys 200 and 60 lie on either side of the middle.
    mask.Fill({RGB(200, 200, 200), RGB(60, 60, 60), RGB(255, 0, 0), RGB(0, 255, 255)});
    EXPECT_TRUE(testsupport::PixelsAre(mask, {RGB(255, 255, 255), 0, 0, RGB(255, 255, 255)}));
}

TEST_F(SimObjects, ResetGivesAFreshWorldAndOldHandlesNameNothingInIt) {
    // The steps up to the reset disturb each kind of state once: objects, a borrowed DC, screen
    // pixels, a window, the cursor, the taskbar and the clock.
    const HDC dc = plat::CreateCompatibleDC(0);
    const HBITMAP bitmap = plat::CreateCompatibleBitmap(dc, 2, 2);
    const HDC borrowed = plat::GetDC(0);
    plat::SetPixel(borrowed, 0, 0, kRed);
    const HWND window = plat::CreateSaverWindow(nullptr, L"Saver");
    plat::ShowCursor(FALSE);
    plat::SetWindowPos(sim::TaskbarWindow(), 0, 0, 0, 0, 0, SWP_HIDEWINDOW);
    sim::SetTick(99999);

    // A size other than the usual 64 x 48 shows that the new screen is made from the arguments.
    sim::Reset(16, 8);
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
    EXPECT_EQ(sim::BorrowedDCs(), 0);
    EXPECT_FALSE(plat::IsWindow(window));
    EXPECT_EQ(sim::LastCreatedWindow(), HWND{});
    EXPECT_TRUE(sim::Calls().empty());
    EXPECT_EQ(sim::CursorCounter(), 0);
    // The taskbar was hidden before the reset and is shown again without a call to show it.
    EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
    EXPECT_EQ(sim::Tick(), 1000u);
    // Noon, the 43200 seconds at which each fresh world starts, however far the clock had run
    // before.
    EXPECT_DOUBLE_EQ(plat::TimeOfDaySeconds(), 12 * 3600.0);
    EXPECT_EQ(plat::ScreenWidth(), 16);
    EXPECT_EQ(plat::ScreenHeight(), 8);
    EXPECT_EQ(sim::BitsPerPixel(bitmap), 0);
    EXPECT_EQ(plat::GetPixel(borrowed, 0, 0), CLR_INVALID);

    const HDC screen = plat::GetDC(0);
    EXPECT_EQ(plat::GetPixel(screen, 0, 0), RGB(0, 0, 0)) << "the screen is black again";
    EXPECT_EQ(plat::GetPixel(screen, 15, 7), RGB(0, 0, 0));
    EXPECT_EQ(plat::GetPixel(screen, 16, 0), CLR_INVALID);
    // As numbers are not handed out again, a handle kept from before the reset cannot come to name
    // a new object by chance.
    EXPECT_NE(screen, borrowed) << "handle numbers are not reused";
    plat::ReleaseDC(0, screen);
}
