// The saver on desktops of more than one monitor and at display scales above 100%, on the simulated
// system: each monitor shows its own scene within its own rectangle, the larger pictures where a monitor is
// scaled, and a change of the monitors while the saver runs rebuilds the scenes for the new monitors.
#include "SceneWorld.h"
#include "platform/BmpFile.h"
#include "platform/Drawing.h"
#include "platform/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const COLORREF kWindowFrame = RGB(100, 100, 100); // what fills a simulated saver window until it is drawn

using scenetest::Bounds;
using scenetest::DesktopPixel;
using scenetest::Inside;
using scenetest::Monitor;
using scenetest::SameRect;

struct Layout {
    const char* name;
    std::vector<plat::MonitorInfo> monitors; // the primary first, as the system lists them
};

// clang-format off
const Layout kLayouts[] = {
    {"one monitor", {Monitor(0, 0, 240, 180, true)}},
    {"two side by side of different sizes", {Monitor(0, 0, 240, 180, true), Monitor(240, 0, 200, 130)}},
    {"one left of the primary", {Monitor(0, 0, 220, 160, true), Monitor(-200, 30, 200, 150)}},
    {"two stacked", {Monitor(0, 0, 220, 160, true), Monitor(-20, 160, 260, 170)}},
    {"100% beside 200%", {Monitor(0, 0, 240, 180, true), Monitor(240, -40, 400, 300, false, 192)}},
};
// clang-format on

class MultiMonitorTest : public scenetest::SceneWorldTest {
protected:
    // A fresh world with the monitors, the desktop picture over all of them, and the shipped sheets (with
    // pictures drawn twice as large in "200\" when asked).
    void StartWorld(const std::vector<plat::MonitorInfo>& monitors, bool withDoubleSet = true) {
        SceneWorldTest::StartWorld(monitors);
        if (withDoubleSet)
            WriteDoubleSet();
    }

    // The shipped sheets with every pixel doubled, as a set drawn for 200%.
    void WriteDoubleSet() {
        std::filesystem::create_directories(assets / "200");
        for (const auto& file : std::filesystem::directory_iterator(assets)) {
            if (!file.is_regular_file())
                continue;
            testsupport::Surface sheet(plat::LoadBitmapFile(file.path().wstring()));
            ASSERT_TRUE(sheet.Ok()) << file.path();
            const std::vector<COLORREF> pixels = sim::ReadPixels(sheet.dc, 0, 0, sheet.width, sheet.height);
            std::vector<uint32_t> doubled(pixels.size() * 4);
            for (int y = 0; y < sheet.height * 2; ++y)
                for (int x = 0; x < sheet.width * 2; ++x)
                    doubled[static_cast<size_t>(y) * sheet.width * 2 + x] =
                        pixels[static_cast<size_t>(y / 2) * sheet.width + x / 2];
            const std::vector<uint8_t> bytes =
                BmpFile::EncodeBmp24(sheet.width * 2, sheet.height * 2, doubled);
            std::ofstream out(assets / "200" / file.path().filename(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            ASSERT_TRUE(out.good());
        }
    }

    // Calls fn at each of the frame loop's event pumps from the first one that finds the scenes made; n
    // counts the calls from 1.
    void EveryPump(std::function<void(Form1Probe&, int)> fn) { SceneWorldTest::EveryPump(fn, true); }

    // The saver ended as on input: at once, with everything given back.
    void ExpectEndedCleanly(const std::optional<UINT>& exitCode) {
        EXPECT_EQ(exitCode, std::optional<UINT>(0));
        EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
        EXPECT_GT(sim::CursorCounter(), 5);
        EXPECT_FALSE(std::filesystem::exists(assets / "background.bmp"));
        EXPECT_EQ(sim::LiveGdiObjects(), 0);
        EXPECT_EQ(sim::BorrowedDCs(), 0);
    }
};

// What a monitor shows, pump after pump: the window equals its own stage within its rectangle and is left
// untouched where no monitor is, so no sprite of one monitor reaches another. At the first pump the stage
// holds the monitor's part of the desktop wherever no sprite is, the logo sits in the monitor's own
// corner and its first event is a pop-up on its own edge; later every monitor's clovers have moved.
TEST_F(MultiMonitorTest, EveryMonitorShowsItsOwnSceneWithinItsRectangle) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        StartWorld(layout.monitors);
        const RECT screen = Bounds(layout.monitors);
        const LONG width = screen.right - screen.left, height = screen.bottom - screen.top;
        const size_t count = layout.monitors.size();
        std::vector<bool> onMonitor(static_cast<size_t>(width) * height, false);
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x)
                for (const plat::MonitorInfo& m : layout.monitors)
                    if (Inside(m.rect, x + screen.left, y + screen.top))
                        onMonitor[static_cast<size_t>(y) * width + x] = true;
        std::vector<std::string> failures;
        std::vector<std::vector<LONG>> firstCloverPlaces(count), lastCloverPlaces(count);
        DWORD lastTick = 0;
        auto fail = [&](int n, const std::string& what) {
            if (failures.size() < 5)
                failures.push_back("pump " + std::to_string(n) + ": " + what);
        };
        EveryPump([&](Form1Probe& probe, int n) {
            if (sim::Tick() == lastTick)
                return; // nothing draws between the pumps of one moment
            lastTick = sim::Tick();
            HWND hWnd = Module1::SaverForm()->hWnd();
            if (n == 1 && !SameRect(sim::WindowRect(hWnd), screen))
                fail(n, "the window does not cover the virtual screen");
            HDC hWindow = plat::GetDC(hWnd);
            const std::vector<COLORREF> shown = sim::ReadPixels(hWindow, 0, 0, width, height);
            plat::ReleaseDC(hWnd, hWindow);
            ASSERT_EQ(probe.SceneCount(), count);
            for (size_t i = 0; i < count; ++i) {
                MonitorSceneProbe scene = probe.Scene(i);
                const RECT monitor = layout.monitors[i].rect;
                const RECT place = scene.Rect();
                const RECT expected = {monitor.left - screen.left, monitor.top - screen.top,
                                       monitor.right - screen.left, monitor.bottom - screen.top};
                if (!SameRect(place, expected))
                    fail(n, "monitor " + std::to_string(i) + " is not at its place in the window");
                const LONG w = place.right - place.left, h = place.bottom - place.top;
                // The scene composed anew by its repaint, at the monitor's size.
                const std::vector<COLORREF> stage = scene.Composed(PixelRect::At(0, 0, w, h));
                for (LONG y = 0; y < h; ++y) {
                    const auto row = shown.begin() + (place.top + y) * width + place.left;
                    if (!std::equal(row, row + w, stage.begin() + y * w)) {
                        fail(n, "monitor " + std::to_string(i) + " shows other than its repaint in row " +
                                    std::to_string(y));
                        break;
                    }
                }
                std::vector<LONG>& clovers = n == 1 ? firstCloverPlaces[i] : lastCloverPlaces[i];
                clovers.clear();
                for (int c = 1; c <= 16; ++c) {
                    clovers.push_back(scene.Clover(c).X());
                    clovers.push_back(scene.Clover(c).Y());
                }
                if (n != 1)
                    continue;
                std::vector<bool> covered(static_cast<size_t>(w) * h, false);
                for (const cSprite* s : scene.AllSprites())
                    for (LONG y = std::max<LONG>(s->Y(), 0); y < std::min(s->Y() + s->Height(), h); ++y)
                        for (LONG x = std::max<LONG>(s->X(), 0); x < std::min(s->X() + s->Width(), w); ++x)
                            covered[static_cast<size_t>(y) * w + x] = true;
                for (LONG y = 0; y < h; ++y)
                    for (LONG x = 0; x < w; ++x)
                        if (!covered[static_cast<size_t>(y) * w + x] &&
                            stage[static_cast<size_t>(y) * w + x] !=
                                DesktopPixel(monitor.left + x, monitor.top + y)) {
                            fail(n, "the stage of monitor " + std::to_string(i) +
                                        " does not hold its part of the desktop");
                            y = h;
                            break;
                        }
                if (scene.Logo().X() != w - scene.Logo().Width() ||
                    scene.Logo().Y() != h - scene.Logo().Height())
                    fail(n, "the logo of monitor " + std::to_string(i) + " is not in its corner");
                const int mode = scene.EventMode();
                const cSprite* popUp = scene.PopUp(mode);
                if (!popUp)
                    fail(n, "the first event of monitor " + std::to_string(i) + " is not a pop-up");
                else if (popUp->X() < 0 || popUp->Y() < 0 || popUp->X() + popUp->Width() > w ||
                         popUp->Y() + popUp->Height() > h ||
                         (mode == 1 && popUp->Y() + popUp->Height() != h) || (mode == 2 && popUp->X() != 0) ||
                         (mode == 3 && popUp->Y() != 0) || (mode == 4 && popUp->X() + popUp->Width() != w))
                    fail(n, "the pop-up of monitor " + std::to_string(i) + " is not on its own edge");
            }
            for (size_t k = 0; k < shown.size(); ++k)
                if (!onMonitor[k] && shown[k] != kWindowFrame) {
                    fail(n, "something was drawn where no monitor is, at " + std::to_string(k % width) + "," +
                                std::to_string(k / width));
                    break;
                }
        });
        sim::ScheduleKeyDown(sim::Tick() + 1500);

        ExpectEndedCleanly(RunSaver());

        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_GE(pumps, 30);
        for (size_t i = 0; i < count; ++i)
            EXPECT_NE(firstCloverPlaces[i], lastCloverPlaces[i])
                << "the clovers of monitor " << i << " stand still";
    }
}

// Every monitor has its own events, one at a time: both start with a pop-up, and the first timer event,
// which finds both idle, starts one on each.
TEST_F(MultiMonitorTest, EachMonitorRunsItsOwnEvents) {
    StartWorld(kLayouts[1].monitors, false);
    const DWORD start = sim::Tick();
    std::vector<int> firstModes, modesAfterTimer;
    EveryPump([&](Form1Probe& probe, int n) {
        if (n == 1)
            for (size_t i = 0; i < probe.SceneCount(); ++i)
                firstModes.push_back(probe.Scene(i).EventMode());
        if (modesAfterTimer.empty() && sim::Tick() >= start + 5100)
            for (size_t i = 0; i < probe.SceneCount(); ++i)
                modesAfterTimer.push_back(probe.Scene(i).EventMode());
    });
    sim::ScheduleKeyDown(start + 5200);

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    ASSERT_EQ(firstModes.size(), 2u);
    ASSERT_EQ(modesAfterTimer.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(firstModes[i], 1);
        EXPECT_LE(firstModes[i], 4);
        EXPECT_GE(modesAfterTimer[i], 1);
        EXPECT_LE(modesAfterTimer[i], 6);
    }
}

// A monitor scaled 200% shows the pictures drawn for 200% and moves them in steps twice as long, so
// figures have one size and speed on every monitor; two such monitors share one set. Where the set or one
// of its pictures is missing or broken, the 100% picture stands in, with its own step.
TEST_F(MultiMonitorTest, AMonitorScaled200PercentTakesTheLargerPicturesWhereThereAreAny) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& doubleSet)> damage;
        bool doubleLogo, doubleWalkers, doubleClover;
    };
    const Case cases[] = {
        {"the whole set", [](const std::filesystem::path&) {}, true, true, true},
        {"no set", [](const std::filesystem::path& set) { std::filesystem::remove_all(set); }, false, false,
         false},
        {"a picture missing",
         [](const std::filesystem::path& set) { std::filesystem::remove(set / "clover.bmp"); }, true, true,
         false},
        {"a picture broken",
         [](const std::filesystem::path& set) { std::filesystem::resize_file(set / "logo.bmp", 40); }, false,
         true, true},
    };
    const std::vector<plat::MonitorInfo> monitors = {Monitor(0, 0, 240, 180, true),
                                                     Monitor(240, 0, 400, 300, false, 192),
                                                     Monitor(-400, 0, 400, 300, false, 192)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWorld(monitors);
        c.damage(assets / "200");
        bool checked = false;
        EveryPump([&](Form1Probe& probe, int n) {
            if (n != 1)
                return;
            checked = true;
            MonitorSceneProbe base = probe.Scene(0);
            for (size_t i = 1; i <= 2; ++i) {
                MonitorSceneProbe scaled = probe.Scene(i);
                EXPECT_EQ(scaled.Logo().Width(), base.Logo().Width() * (c.doubleLogo ? 2 : 1));
                EXPECT_EQ(scaled.Clover(1).Width(), base.Clover(1).Width() * (c.doubleClover ? 2 : 1));
                EXPECT_EQ(scaled.WalkRight().Width(), base.WalkRight().Width() * (c.doubleWalkers ? 2 : 1));
                EXPECT_EQ(scaled.WalkRight().XDir(), c.doubleWalkers ? 16 : 8);
                EXPECT_EQ(scaled.WalkLeft().XDir(), c.doubleWalkers ? -16 : -8);
                EXPECT_EQ(scaled.CloverStep(), c.doubleClover ? 16 : 8);
                LONG largest = 0;
                for (int k = 1; k <= 16; ++k)
                    largest = std::max(
                        {largest, std::abs(scaled.Clover(k).XDir()), std::abs(scaled.Clover(k).YDir())});
                EXPECT_EQ(largest > 8, c.doubleClover);
            }
            EXPECT_EQ(base.CloverStep(), 8);
            EXPECT_EQ(base.WalkRight().XDir(), 8);
        });
        sim::ScheduleKeyDown(sim::Tick() + 100);
        ExpectEndedCleanly(RunSaver());
        EXPECT_TRUE(checked);
    }
}

// A change of the monitors while the saver runs (a resolution, a remote session, a monitor that sleeps and
// drops out) rebuilds the scenes and the saver goes on: within a frame or two the window covers the new
// virtual screen, every monitor shows its own scene within its rectangle, with its part of the snapshot
// where the snapshot covers it and black where it does not, nothing is drawn where no monitor is, every
// taskbar stays hidden, and going back to the first layout leaves no GDI object over.
TEST_F(MultiMonitorTest, AChangeOfTheMonitorsRebuildsTheScenesAndTheSaverGoesOn) {
    const std::vector<plat::MonitorInfo> before = kLayouts[1].monitors;
    struct Case {
        const char* name;
        std::vector<plat::MonitorInfo> after;
        bool addsTaskbar;
    };
    const Case cases[] = {
        {"a monitor removed", {before[0]}, false},
        {"a monitor added", {before[0], before[1], Monitor(-300, 0, 300, 200)}, true},
        {"a resolution changed", {before[0], Monitor(240, 0, 300, 200)}, false},
        {"a monitor moved", {before[0], Monitor(-200, 40, 200, 130)}, false},
        {"a scaling changed", {before[0], Monitor(240, 0, 200, 130, false, 192)}, false},
        {"the primary moved", {Monitor(0, 0, 200, 130, true), Monitor(-240, 0, 240, 180)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWorld(before, c.after.back().dpi != 96);
        const RECT snapshot = Bounds(before);
        const RECT screen = Bounds(c.after);
        const LONG width = screen.right - screen.left, height = screen.bottom - screen.top;
        std::vector<std::string> failures;
        auto fail = [&](const std::string& what) {
            if (failures.size() < 5)
                failures.push_back(what);
        };
        DWORD startedAt = 0, changedAt = 0, backAt = 0, checkedAt = 0;
        int gdiBefore = 0, checks = 0;
        std::vector<LONG> cloversSeen;
        bool cloversMoved = false;
        EveryPump([&](Form1Probe& probe, int n) {
            if (n == 1)
                startedAt = sim::Tick();
            if (changedAt == 0 && sim::Tick() >= startedAt + 400) {
                gdiBefore = sim::LiveGdiObjects();
                changedAt = sim::Tick();
                sim::SetMonitors(c.after);
                if (c.addsTaskbar)
                    sim::AddSecondaryTaskbar();
            }
            if (backAt != 0 && gdiBefore >= 0 && sim::Tick() >= backAt + 500) {
                EXPECT_EQ(sim::LiveGdiObjects(), gdiBefore) << "GDI objects left by the other layout";
                gdiBefore = -1;
            }
            // Every 150 ms from two frames after the change: whole-window checks are not cheap.
            if (changedAt == 0 || backAt != 0 || sim::Tick() < changedAt + 100 ||
                sim::Tick() < checkedAt + 150)
                return;
            if (sim::Tick() >= changedAt + 1000) {
                backAt = sim::Tick();
                sim::SetMonitors(before);
                return;
            }
            checkedAt = sim::Tick();
            ++checks;
            HWND hWnd = Module1::SaverForm()->hWnd();
            if (!SameRect(sim::WindowRect(hWnd), screen))
                fail("the window does not cover the new virtual screen");
            for (HWND taskbar : sim::Taskbars())
                if (sim::IsVisible(taskbar))
                    fail("a taskbar shows");
            HDC hWindow = plat::GetDC(hWnd);
            const std::vector<COLORREF> shown = sim::ReadPixels(hWindow, 0, 0, width, height);
            plat::ReleaseDC(hWnd, hWindow);
            if (probe.SceneCount() != c.after.size()) {
                fail("not one scene per monitor");
                return;
            }
            std::vector<bool> onMonitor(shown.size(), false);
            std::vector<LONG> clovers;
            for (size_t i = 0; i < c.after.size(); ++i) {
                MonitorSceneProbe scene = probe.Scene(i);
                const RECT monitor = c.after[i].rect;
                const RECT expected = {monitor.left - screen.left, monitor.top - screen.top,
                                       monitor.right - screen.left, monitor.bottom - screen.top};
                const LONG w = expected.right - expected.left, h = expected.bottom - expected.top;
                if (!SameRect(scene.Rect(), expected)) {
                    fail("monitor " + std::to_string(i) + " has no scene of its own place and size");
                    continue;
                }
                const std::vector<COLORREF> stage = scene.Composed(PixelRect::At(0, 0, w, h));
                std::vector<bool> covered(stage.size(), false);
                for (const cSprite* s : scene.AllSprites())
                    for (LONG y = std::max<LONG>(s->Y(), 0); y < std::min(s->Y() + s->Height(), h); ++y)
                        for (LONG x = std::max<LONG>(s->X(), 0); x < std::min(s->X() + s->Width(), w); ++x)
                            covered[static_cast<size_t>(y) * w + x] = true;
                for (LONG y = 0; y < h; ++y)
                    for (LONG x = 0; x < w; ++x) {
                        const size_t k = static_cast<size_t>(y) * w + x;
                        const size_t inWindow =
                            static_cast<size_t>(expected.top + y) * width + expected.left + x;
                        onMonitor[inWindow] = true;
                        if (shown[inWindow] != stage[k]) {
                            fail("monitor " + std::to_string(i) + " shows other than its repaint");
                            y = h;
                            break;
                        }
                        const LONG vx = monitor.left + x, vy = monitor.top + y;
                        const COLORREF background =
                            Inside(snapshot, vx, vy) ? DesktopPixel(vx, vy) : RGB(0, 0, 0);
                        if (!covered[k] && stage[k] != background) {
                            fail("the background of monitor " + std::to_string(i) + " is wrong at " +
                                 std::to_string(x) + "," + std::to_string(y));
                            y = h;
                            break;
                        }
                    }
                for (int k = 1; k <= 16; ++k) {
                    clovers.push_back(scene.Clover(k).X());
                    clovers.push_back(scene.Clover(k).Y());
                }
            }
            for (size_t k = 0; k < shown.size(); ++k)
                if (!onMonitor[k] && shown[k] != kWindowFrame) {
                    fail("something was drawn where no monitor is");
                    break;
                }
            cloversMoved = cloversMoved || (!cloversSeen.empty() && clovers != cloversSeen);
            cloversSeen = clovers;
        });
        sim::ScheduleKeyDown(sim::Tick() + 2300);

        ExpectEndedCleanly(RunSaver());

        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_GE(checks, 5) << "the saver did not go on after the change";
        EXPECT_TRUE(cloversMoved) << "no frames after the change";
        EXPECT_EQ(gdiBefore, -1) << "the saver did not go on after going back to the first layout";
        for (HWND taskbar : sim::Taskbars())
            EXPECT_TRUE(sim::IsVisible(taskbar));
    }
}

// A notice that leaves the monitors as they were changes nothing: the same scenes run on.
TEST_F(MultiMonitorTest, ANoticeThatChangesNothingLetsTheSaverRunOn) {
    StartWorld(kLayouts[1].monitors, false);
    std::vector<const void*> scenes;
    bool same = true;
    EveryPump([&](Form1Probe& probe, int n) {
        std::vector<const void*> now;
        for (size_t i = 0; i < probe.SceneCount(); ++i)
            now.push_back(&probe.Scene(i).s);
        same = same && (scenes.empty() || now == scenes);
        scenes = now;
        if (n == 20)
            sim::SetMonitors(kLayouts[1].monitors);
    });
    sim::ScheduleKeyDown(sim::Tick() + 3000);

    ExpectEndedCleanly(RunSaver());

    EXPECT_GE(pumps, 60);
    EXPECT_TRUE(same) << "the scenes were made anew";
}

// A desk wider than 16384 pixels (five 4K-wide monitors side by side, kept short to stay quick): the
// desktop picture and the window are made at the desk's size, and every monitor shows its scene over its
// part of the desktop, the far right one included: its logo drawn in its corner, the desktop wherever no
// sprite lies.
TEST_F(MultiMonitorTest, ADeskWiderThan16384PixelsShowsTheSceneOnEveryMonitor) {
    std::vector<plat::MonitorInfo> monitors;
    for (LONG i = 0; i < 5; ++i)
        monitors.push_back(Monitor(i * 3840, 0, 3840, 240, i == 0));
    StartWorld(monitors, false);
    const LONG width = 5 * 3840, height = 240;
    bool checked = false;
    std::vector<std::string> failures;
    EveryPump([&](Form1Probe& probe, int n) {
        if (n != 1)
            return;
        checked = true;
        HWND hWnd = Module1::SaverForm()->hWnd();
        HDC hWindow = plat::GetDC(hWnd);
        const std::vector<COLORREF> shown = sim::ReadPixels(hWindow, 0, 0, width, height);
        plat::ReleaseDC(hWnd, hWindow);
        ASSERT_EQ(probe.SceneCount(), monitors.size());
        for (size_t i = 0; i < monitors.size(); ++i) {
            MonitorSceneProbe scene = probe.Scene(i);
            const RECT place = scene.Rect();
            const LONG w = place.right - place.left, h = place.bottom - place.top;
            std::vector<bool> covered(static_cast<size_t>(w) * h, false);
            for (const cSprite* sprite : scene.AllSprites())
                for (LONG y = std::max<LONG>(sprite->Y(), 0); y < std::min(sprite->Y() + sprite->Height(), h);
                     ++y)
                    for (LONG x = std::max<LONG>(sprite->X(), 0);
                         x < std::min(sprite->X() + sprite->Width(), w); ++x)
                        covered[static_cast<size_t>(y) * w + x] = true;
            size_t desktopWrong = 0, logoDrawn = 0;
            const cSprite& logo = scene.Logo();
            for (LONG y = 0; y < h; ++y)
                for (LONG x = 0; x < w; ++x) {
                    const COLORREF pixel = shown[static_cast<size_t>(place.top + y) * width + place.left + x];
                    const COLORREF desktop = DesktopPixel(place.left + x, place.top + y);
                    if (!covered[static_cast<size_t>(y) * w + x])
                        desktopWrong += pixel != desktop;
                    else if (x >= logo.X() && x < logo.X() + logo.Width() && y >= logo.Y() &&
                             y < logo.Y() + logo.Height())
                        logoDrawn += pixel != desktop;
                }
            if (desktopWrong)
                failures.push_back("monitor " + std::to_string(i) + ": " + std::to_string(desktopWrong) +
                                   " pixels outside the sprites are not the desktop's");
            if (!logoDrawn)
                failures.push_back("monitor " + std::to_string(i) + ": no logo");
        }
    });
    sim::ScheduleKeyDown(sim::Tick() + 300);

    ExpectEndedCleanly(RunSaver());

    EXPECT_TRUE(checked);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

} // namespace
