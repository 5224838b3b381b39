// The moving preview: the saver in miniature in a window of another program, frame after frame, until that
// window is destroyed, with the saved settings; the Monitors choice in miniature; no scene without sprite
// sheets.
#include "host/PreviewRunner.h"
#include "HostTestSupport.h"
#include "SceneProbe.h"
#include "engine/cSprite.h"
#include "host/SettingsStore.h"
#include "platform/Drawing.h"
#include "platform/Windowing.h"
#include "scene/PreviewScene.h"
#include "scene/SaverSettings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using hosttest::ExitCodeOf;
using hosttest::HostTest;
using hosttest::SaverFolder;

namespace {

class NoEvents final : public plat::WindowEvents {};

std::vector<COLORREF> PixelsOf(HWND hWnd, int x, int y, int width, int height) {
    HDC hDC = plat::GetDC(hWnd);
    std::vector<COLORREF> pixels = sim::ReadPixels(hDC, x, y, width, height);
    plat::ReleaseDC(hWnd, hDC);
    return pixels;
}

// The desktop in stripes, so that the picture under the scene shows.
void PaintDesktop(int width, int height) {
    HDC hDC = plat::GetDC(nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plat::SetPixel(hDC, x, y, (x / 8) % 2 ? RGB(40, 90, 160) : RGB(200, 180, 60));
    plat::ReleaseDC(nullptr, hDC);
}

// The preview started by "/p" in a window of another program, which is destroyed after two seconds of the
// simulated clock: the exit code, and every different picture the window showed at the event pumps
// (several a frame).
struct PreviewRun {
    std::optional<UINT> exitCode;
    std::vector<std::vector<COLORREF>> shown;
    DWORD destroyedAt = 0;
};

PreviewRun RunPreviewForTwoSeconds(plat::WindowEvents& events) {
    PreviewRun run;
    HWND target = plat::CreateSaverWindow(&events, L"preview host");
    plat::ShowWindow(target);
    sim::SetCommandLine(L"/p " + std::to_wstring(reinterpret_cast<intptr_t>(target)));
    const DWORD start = sim::Tick();
    sim::OnDoEvents([&] {
        if (!plat::IsWindow(target))
            return;
        std::vector<COLORREF> pixels = PixelsOf(target, 0, 0, 160, 120);
        if (run.shown.empty() || run.shown.back() != pixels)
            run.shown.push_back(std::move(pixels));
        if (sim::Tick() - start >= 2000) {
            run.destroyedAt = sim::Tick();
            plat::DestroyWindow(target);
        }
    });
    run.exitCode = ExitCodeOf([] { Module1::Main(); });
    sim::OnDoEvents(nullptr);
    return run;
}

} // namespace

class PreviewRunnerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim::Reset(160, 120);
        m_saver.Use();
        PaintDesktop(160, 120);
    }

    SaverFolder m_saver;
    NoEvents m_events;
};

TEST_F(PreviewRunnerTest, TheSceneMovesInTheWindowUntilItIsDestroyed) {
    const PreviewRun run = RunPreviewForTwoSeconds(m_events);

    EXPECT_EQ(run.exitCode, std::optional<UINT>(0));
    // Twenty frames a second, each one different.
    EXPECT_GE(run.shown.size(), 39u);
    EXPECT_LE(run.shown.size(), 41u);
    ASSERT_TRUE(sim::StateAtExit().has_value());
    EXPECT_LE(sim::StateAtExit()->tick - run.destroyedAt, 1000u) << "ends within a second of the window";
    EXPECT_TRUE(sim::StateAtExit()->filesLeft.empty()) << "the desktop picture stays in memory";
    EXPECT_TRUE(m_saver.BackgroundFiles().empty());
}

// Saved without clovers and without the figure, the preview is a still picture: the logo over the desktop.
TEST_F(PreviewRunnerTest, ThePreviewRunsWithTheSavedSettings) {
    for (const char* name : {"Clovers", "FigureSeconds"})
        sim::SetRegistryValue(HKEY_CURRENT_USER, SettingsStore::kKeyPath, name, REG_DWORD, {0, 0, 0, 0});

    const PreviewRun run = RunPreviewForTwoSeconds(m_events);

    EXPECT_EQ(run.exitCode, std::optional<UINT>(0));
    EXPECT_EQ(run.shown.size(), 1u);
}

TEST_F(PreviewRunnerTest, TheMonitorsChoiceShowsInMiniature) {
    // Two monitors side by side: in the 160 x 60 preview, the left half is the main one. The scenes are drawn
    // on a canvas four times the preview's size, the desktop twice as large there.
    sim::SetMonitors({{{0, 0, 160, 120}, true, 96}, {{160, 0, 320, 120}, false, 96}});
    PaintDesktop(320, 120);
    struct Case {
        MonitorChoice choice;
        std::vector<RECT> scenes; // on the canvas; each scene's logo stands in its own bottom-right corner
        bool secondBlack;
    };
    const Case cases[] = {
        {MonitorChoice::Each, {RECT{0, 0, 320, 240}, RECT{320, 0, 640, 240}}, false},
        {MonitorChoice::Main, {RECT{0, 0, 320, 240}}, true},
        {MonitorChoice::Span, {RECT{0, 0, 640, 240}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        SaverSettings settings;
        settings.Monitors = c.choice;
        PreviewScene preview(160, 60);
        ASSERT_TRUE(preview.Start(settings));
        ASSERT_EQ(preview.SceneCount(), c.scenes.size());
        for (size_t i = 0; i < c.scenes.size(); ++i) {
            const RECT shown = preview.Scene(i).Rect();
            const RECT& expected = c.scenes[i];
            EXPECT_TRUE(shown.left == expected.left && shown.top == expected.top &&
                        shown.right == expected.right && shown.bottom == expected.bottom)
                << "scene " << i;
            const cSprite& logo = preview.Scene(i).Logo();
            EXPECT_EQ(logo.X() + logo.Width(), expected.right - expected.left) << "scene " << i;
            EXPECT_EQ(logo.Y() + logo.Height(), expected.bottom - expected.top) << "scene " << i;
        }
        HDC screen = plat::GetDC(nullptr);
        ASSERT_TRUE(preview.Step(screen, 0, 0));
        const std::vector<COLORREF> second = sim::ReadPixels(screen, 82, 2, 76, 56);
        plat::ReleaseDC(nullptr, screen);
        const bool allBlack =
            std::all_of(second.begin(), second.end(), [](COLORREF p) { return p == RGB(0, 0, 0); });
        EXPECT_EQ(allBlack, c.secondBlack);
    }
}

TEST_F(PreviewRunnerTest, TheScenesTakeTheCloverCountAndSpeedOfTheSettings) {
    struct Case {
        int clovers;
        int speed;
        LONG step; // 8 pixels at 100%
    };
    const Case cases[] = {{16, 100, 8}, {0, 25, 2}, {64, 400, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clovers);
        SaverSettings settings;
        settings.Clovers = c.clovers;
        settings.Speed = c.speed;
        PreviewScene preview(160, 120);
        ASSERT_TRUE(preview.Start(settings));
        MonitorSceneProbe scene(preview.Scene(0));
        EXPECT_EQ(scene.CloverCount(), c.clovers);
        EXPECT_EQ(scene.CloverStep(), c.step);
    }
}

TEST_F(PreviewRunnerTest, MissingSheetsGiveNoScene) {
    testsupport::TempFolder empty;
    sim::SetExecutableFolder(empty.Path());
    PreviewScene preview(40, 30);
    EXPECT_FALSE(preview.Start(SaverSettings{}));
    EXPECT_FALSE(preview.Running());
}
