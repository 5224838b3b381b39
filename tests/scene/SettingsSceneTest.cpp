// What the user's settings change in the running saver, on the simulated system: how many clovers drift,
// how long the steps of the clovers and walkers are with every picture set, when the figure comes, and
// which monitors show which scene.
#include "SceneWorld.h"
#include "platform/Drawing.h"
#include "platform/Windowing.h"
#include "scene/SaverSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const COLORREF kBlack = RGB(0, 0, 0);

using scenetest::Inside;
using scenetest::Monitor;
using scenetest::NeverBlackDesktopPixel;
using scenetest::SameRect;

RECT Offset(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

SaverSettings With(std::function<void(SaverSettings&)> change) {
    SaverSettings settings;
    change(settings);
    return settings;
}

class SettingsSceneTest : public scenetest::SceneWorldTest {
protected:
    // A fresh world: the monitors, a desktop picture without black over all of them, the shipped sheets,
    // and sets for 150% and 200% (copies of the shipped pictures: only their steps matter here).
    void StartWorld(const std::vector<plat::MonitorInfo>& monitors, const SaverSettings& settings) {
        scenetest::WorldOptions options;
        options.seed = 11;
        options.sheetFolders = {"", "150", "200"};
        options.desktop = NeverBlackDesktopPixel;
        SceneWorldTest::StartWorld(monitors, options);
        runSettings = settings;
        lastTick = 0;
    }

    // Runs the saver until a key at the given time from now; the exit code.
    std::optional<UINT> RunSaverFor(DWORD milliseconds) {
        sim::ScheduleKeyDown(sim::Tick() + milliseconds);
        return RunSaver(runSettings);
    }

    // Calls fn at the first event pump of every frame, from the first frame on; n counts the calls from 1.
    void EveryFrame(std::function<void(Form1Probe&, int)> fn) {
        sim::OnDoEvents([this, fn] {
            Form1* form = Module1::SaverForm();
            if (!form || Form1Probe(*form).SceneCount() == 0 || sim::Tick() == lastTick)
                return;
            lastTick = sim::Tick();
            Form1Probe probe(*form);
            fn(probe, ++pumps);
        });
    }

    // The window's pixels over the whole virtual screen.
    std::vector<COLORREF> WindowPixels() const {
        return scenetest::WindowPixels(Module1::SaverForm()->hWnd(), screen.right - screen.left,
                                       screen.bottom - screen.top);
    }

    // Whether the window shows the scene as its repaint composes it, pixel for pixel, within the rectangle
    // (window coordinates).
    bool ShowsSceneWithin(const std::vector<COLORREF>& window, MonitorSceneProbe& scene,
                          const RECT& r) const {
        const RECT place = scene.Rect();
        const LONG width = screen.right - screen.left;
        const std::vector<COLORREF> stage = scene.Composed(
            PixelRect{r.left - place.left, r.top - place.top, r.right - place.left, r.bottom - place.top});
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (window[static_cast<size_t>(y) * width + x] !=
                    stage[static_cast<size_t>(y - r.top) * (r.right - r.left) + (x - r.left)])
                    return false;
        return true;
    }

    SaverSettings runSettings; // what the saver runs with
    DWORD lastTick = 0;
};

} // namespace

TEST_F(SettingsSceneTest, TheSceneHasAsManyCloversAsChosenAndDrawsThemAll) {
    for (int clovers : {0, 1, 5, 16, 17, 64}) {
        SCOPED_TRACE(clovers);
        StartWorld({Monitor(0, 0, 240, 180, true)}, With([&](SaverSettings& s) { s.Clovers = clovers; }));
        std::vector<LONG> first, last;
        int count = -1;
        size_t drawn = 0;
        EveryFrame([&](Form1Probe& probe, int n) {
            MonitorSceneProbe scene = probe.Scene(0);
            count = scene.CloverCount();
            drawn = scene.FrameSpriteCount();
            std::vector<LONG>& places = n == 1 ? first : last;
            places.clear();
            for (int i = 1; i <= scene.CloverCount(); ++i) {
                places.push_back(scene.Clover(i).X());
                places.push_back(scene.Clover(i).Y());
            }
        });

        EXPECT_EQ(RunSaverFor(1000), std::optional<UINT>(0));

        EXPECT_EQ(count, clovers);
        EXPECT_EQ(drawn, static_cast<size_t>(clovers) + 7); // with the logo, two walkers and four pop-ups
        for (size_t i = 0; i < first.size(); i += 2)
            EXPECT_TRUE(first[i] != last[i] || first[i + 1] != last[i + 1]) << "clover " << i / 2 + 1;
        EXPECT_EQ(sim::LiveGdiObjects(), 0);
    }
}

// The step of a frame is the designed one (8 pixels with the pictures drawn for 100%, as much longer as a
// set's pictures are larger) times the speed, to the nearest pixel. One monitor of each scale shows its set.
TEST_F(SettingsSceneTest, StepsFollowTheSpeedWithEveryPictureSet) {
    struct Case {
        int speed;
        LONG steps[3]; // at 100%, 150% and 200%
    };
    const Case cases[] = {
        {25, {2, 3, 4}}, {30, {2, 4, 5}}, {35, {3, 4, 6}}, {100, {8, 12, 16}}, {400, {32, 48, 64}},
    };
    const std::vector<plat::MonitorInfo> monitors = {Monitor(0, 0, 240, 180, true, 96),
                                                     Monitor(240, 0, 360, 270, false, 144),
                                                     Monitor(600, 0, 480, 360, false, 192)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        StartWorld(monitors, With([&](SaverSettings& s) { s.Speed = c.speed; }));
        bool checked = false;
        EveryFrame([&](Form1Probe& probe, int n) {
            if (n != 1)
                return;
            checked = true;
            ASSERT_EQ(probe.SceneCount(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                MonitorSceneProbe scene = probe.Scene(i);
                EXPECT_EQ(scene.CloverStep(), c.steps[i]);
                EXPECT_EQ(scene.WalkRight().XDir(), c.steps[i]);
                EXPECT_EQ(scene.WalkLeft().XDir(), -c.steps[i]);
                LONG largest = 0;
                for (int k = 1; k <= scene.CloverCount(); ++k)
                    largest = std::max(
                        {largest, std::abs(scene.Clover(k).XDir()), std::abs(scene.Clover(k).YDir())});
                EXPECT_LE(largest, c.steps[i]);
                EXPECT_GE(largest, c.steps[i] / 2); // sixteen clovers do not all draw slow directions
            }
        });
        EXPECT_EQ(RunSaverFor(100), std::optional<UINT>(0));
        EXPECT_TRUE(checked);
    }
}

// The timer brings a figure every FigureSeconds while none is on its way; with 0 no figure ever comes, not
// even the pop-up the saver otherwise opens with: the pop-ups show nothing and the walkers stay parked.
TEST_F(SettingsSceneTest, TheFigureComesEveryPeriodOrNever) {
    struct Case {
        int seconds;
        int fewestEvents; // over 16 s, the opening pop-up not counted
    };
    const Case cases[] = {{0, 0}, {2, 4}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        StartWorld({Monitor(0, 0, 240, 180, true)},
                   With([&](SaverSettings& s) { s.FigureSeconds = c.seconds; }));
        const DWORD start = sim::Tick();
        std::vector<DWORD> starts;
        int lastMode = -1;
        bool restless = false;
        EveryFrame([&](Form1Probe& probe, int n) {
            const int mode = probe.EventMode();
            if (n > 1 && lastMode == 0 && mode != 0)
                starts.push_back(sim::Tick() - start);
            if (n == 1 && mode != 0 && c.seconds == 0)
                restless = true;
            lastMode = mode;
            if (c.seconds != 0)
                return;
            for (int popUp = 1; popUp <= 4; ++popUp)
                restless = restless || probe.PopUp(popUp)->CellShows();
            restless = restless || probe.WalkRight().X() != -probe.WalkRight().Width() ||
                       probe.WalkLeft().X() != 240 + probe.WalkLeft().Width();
        });

        EXPECT_EQ(RunSaverFor(16000), std::optional<UINT>(0));

        EXPECT_FALSE(restless);
        if (c.seconds == 0) {
            EXPECT_TRUE(starts.empty());
            continue;
        }
        EXPECT_GE(static_cast<int>(starts.size()), c.fewestEvents);
        const DWORD period = static_cast<DWORD>(c.seconds) * 1000;
        for (DWORD t : starts)
            EXPECT_LT(t % period, 100u) << "an event started at " << t << " ms";
    }
}

// Two layouts, the three choices, over a run of several seconds. Each: a scene per monitor. Main: the
// primary's scene only; the other monitor black at the start, and no frame's drawing call reaches it (a
// mark put there stays). Span: one scene, so one logo, over the whole window, each monitor showing its part,
// clovers passing from one monitor to the other.
TEST_F(SettingsSceneTest, EachMainAndSpanOnTwoLayouts) {
    struct Layout {
        const char* name;
        std::vector<plat::MonitorInfo> monitors;
    };
    const Layout layouts[] = {
        {"side by side", {Monitor(0, 0, 240, 180, true), Monitor(240, 0, 200, 130)}},
        {"stacked, the other below and wider", {Monitor(0, 0, 220, 160, true), Monitor(-20, 160, 260, 170)}},
    };
    const COLORREF kMark = RGB(1, 2, 3);
    for (const Layout& layout : layouts) {
        for (MonitorChoice choice : {MonitorChoice::Each, MonitorChoice::Main, MonitorChoice::Span}) {
            SCOPED_TRACE(std::string(layout.name) + ", choice " + std::to_string(static_cast<int>(choice)));
            StartWorld(layout.monitors, With([&](SaverSettings& s) { s.Monitors = choice; }));
            const LONG width = screen.right - screen.left;
            std::vector<RECT> monitors; // in the window
            for (const plat::MonitorInfo& m : layout.monitors)
                monitors.push_back(Offset(m.rect, -screen.left, -screen.top));
            std::vector<std::string> failures;
            auto fail = [&](int n, const std::string& what) {
                if (failures.size() < 5)
                    failures.push_back("frame " + std::to_string(n) + ": " + what);
            };
            // Per clover: the monitor its middle was on at the last frame (-1: none), and its place then.
            std::vector<int> cloverMonitor;
            std::vector<std::pair<LONG, LONG>> cloverPlace;
            int crossings = 0;
            EveryFrame([&](Form1Probe& probe, int n) {
                const std::vector<COLORREF> window = WindowPixels();
                const size_t expectedScenes = choice == MonitorChoice::Each ? 2 : 1;
                if (probe.SceneCount() != expectedScenes)
                    return fail(n, std::to_string(probe.SceneCount()) + " scenes");
                if (choice == MonitorChoice::Each) {
                    for (size_t i = 0; i < 2; ++i) {
                        MonitorSceneProbe scene = probe.Scene(i);
                        if (!SameRect(scene.Rect(), monitors[i]) ||
                            !ShowsSceneWithin(window, scene, monitors[i]))
                            fail(n, "monitor " + std::to_string(i) + " does not show its own scene");
                    }
                    return;
                }
                MonitorSceneProbe scene = probe.Scene(0);
                if (choice == MonitorChoice::Main) {
                    if (!SameRect(scene.Rect(), monitors[0]) || !ShowsSceneWithin(window, scene, monitors[0]))
                        fail(n, "the primary does not show the scene");
                    const RECT other = monitors[1];
                    HWND hWnd = Module1::SaverForm()->hWnd();
                    HDC hWindow = plat::GetDC(hWnd);
                    for (LONG y = other.top; y < other.bottom; ++y)
                        for (LONG x = other.left; x < other.right; ++x) {
                            const COLORREF expected = n == 1 ? kBlack : kMark;
                            if (window[static_cast<size_t>(y) * width + x] != expected) {
                                fail(n, "the other monitor was drawn on at " + std::to_string(x) + "," +
                                            std::to_string(y));
                                y = other.bottom;
                                break;
                            }
                            plat::SetPixel(hWindow, x, y, kMark);
                        }
                    plat::ReleaseDC(hWnd, hWindow);
                    return;
                }
                // Span: one scene over the window; every monitor shows its part of it.
                if (!SameRect(scene.Rect(), RECT{0, 0, width, screen.bottom - screen.top}))
                    fail(n, "the scene does not span the window");
                for (size_t i = 0; i < 2; ++i)
                    if (!ShowsSceneWithin(window, scene, monitors[i]))
                        fail(n, "monitor " + std::to_string(i) + " does not show its part of the scene");
                const cSprite& logo = scene.Logo();
                const RECT logoRect = {logo.X(), logo.Y(), logo.X() + logo.Width(), logo.Y() + logo.Height()};
                bool logoShown = false;
                for (const RECT& m : monitors)
                    logoShown = logoShown || (logoRect.left >= m.left && logoRect.top >= m.top &&
                                              logoRect.right == m.right && logoRect.bottom == m.bottom);
                if (!logoShown)
                    fail(n, "the logo is not whole in a monitor's bottom-right corner");
                cloverMonitor.resize(static_cast<size_t>(scene.CloverCount()), -1);
                cloverPlace.resize(cloverMonitor.size());
                for (int k = 1; k <= scene.CloverCount(); ++k) {
                    const cSprite& clover = scene.Clover(k);
                    const LONG midX = clover.X() + clover.Width() / 2,
                               midY = clover.Y() + clover.Height() / 2;
                    int on = -1;
                    for (size_t i = 0; i < 2; ++i)
                        if (Inside(monitors[i], midX, midY))
                            on = static_cast<int>(i);
                    int& was = cloverMonitor[static_cast<size_t>(k - 1)];
                    std::pair<LONG, LONG>& place = cloverPlace[static_cast<size_t>(k - 1)];
                    // A step, not a wrap: the clover moved by its direction only.
                    if (was >= 0 && on >= 0 && on != was && std::abs(clover.X() - place.first) <= 8 &&
                        std::abs(clover.Y() - place.second) <= 8)
                        ++crossings;
                    was = on;
                    place = {clover.X(), clover.Y()};
                }
            });

            EXPECT_EQ(RunSaverFor(5000), std::optional<UINT>(0));

            EXPECT_TRUE(failures.empty()) << failures.front();
            EXPECT_GE(pumps, 100);
            if (choice == MonitorChoice::Span) {
                EXPECT_GT(crossings, 0);
            }
            EXPECT_EQ(sim::LiveGdiObjects(), 0);
        }
    }
}
