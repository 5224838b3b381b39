// The saver window from start to exit on the simulated system: set-up, frame loop, events, input and the
// failure paths. The scene runs with the sprite sheets as shipped over a patterned desktop, on a virtual
// clock and a seeded generator, so every run is the same.
#include "SceneWorld.h"
#include "platform/ProcessFilesTime.h"
#include "scene/AssetFolder.h"
#include "scene/PopUpStep.h"
#include "scene/WrapAround.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

const int kScreenW = 240;
const int kScreenH = 180;

std::vector<COLORREF> Desktop() {
    return scenetest::PatternPixels(RECT{0, 0, kScreenW, kScreenH});
}

bool InsideAnySprite(const std::vector<const cSprite*>& sprites, int x, int y) {
    for (const cSprite* s : sprites) {
        // A sprite was last drawn where its logical position now is, except a walker or pop-up the timer
        // has just moved; the remembered drawing positions cover both.
        if (x >= s->PreviousX() && x < s->PreviousX() + s->Width() && y >= s->PreviousY() &&
            y < s->PreviousY() + s->Height())
            return true;
        if (x >= s->X() - 8 && x < s->X() + s->Width() + 8 && y >= s->Y() - 8 && y < s->Y() + s->Height() + 8)
            return true;
    }
    return false;
}

class SceneTest : public scenetest::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        StartWorld(kScreenW, kScreenH);
    }
};

TEST_F(SceneTest, TheSaverShowsTheDesktopWithSpritesAndLeavesEverythingAsItWasOnAKey) {
    const std::vector<COLORREF> desktop = Desktop();
    const DWORD start = sim::Tick();
    std::vector<std::string> failures;
    EveryPump([&](Form1Probe& probe, int n) {
        const std::vector<COLORREF> shown =
            scenetest::WindowPixels(Module1::SaverForm()->hWnd(), kScreenW, kScreenH);
        if (shown != probe.Scene(0).Composed())
            failures.push_back("pump " + std::to_string(n) + ": the window differs from the scene's repaint");
        const std::vector<const cSprite*> sprites = probe.AllSprites();
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                if (shown[y * kScreenW + x] != desktop[y * kScreenW + x] && !InsideAnySprite(sprites, x, y)) {
                    failures.push_back("pump " + std::to_string(n) + ": pixel " + std::to_string(x) + "," +
                                       std::to_string(y) + " differs from the desktop outside every sprite");
                    return;
                }
    });
    sim::ScheduleKeyDown(start + 6000); // past the first timer event

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_GE(pumps, 100); // 50 ms frames for 6 s
    EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
    EXPECT_GT(sim::CursorCounter(), 5);
    EXPECT_FALSE(std::filesystem::exists(assets / "background.bmp"));
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
    EXPECT_EQ(sim::BorrowedDCs(), 0);
    // The frames wait for their time instead of polling the clock.
    EXPECT_GE(sim::TotalWaitedMilliseconds(), 5000u);
}

// One monitor keeps the single-screen scene exactly: the same random draws, sprite positions, cells and
// window pixels, pump by pump, over a run that takes in timer events and a walk. The digest was taken from
// the scene before it learned about monitors; a deliberate change of the scene takes it anew. It was taken
// anew once for a change of the pumps alone (the wait between frames no longer pumps after waiting its whole
// time): the state and pixels after every frame, and the ticks of the frames, were the same before and after.
TEST_F(SceneTest, OneMonitorRunsExactlyTheSingleScreenScene) {
    uint64_t digest = 14695981039346656037ULL;
    auto mix = [&digest](int64_t value) {
        for (int i = 0; i < 8; ++i) {
            digest ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            digest *= 1099511628211ULL;
        }
    };
    DWORD lastPixelsTick = 0;
    EveryPump([&](Form1Probe& probe, int n) {
        mix(n);
        mix(probe.EventMode());

        for (const cSprite* s : probe.AllSprites()) {
            mix(s->X());
            mix(s->Y());
            mix(s->Cell());
        }
        if (sim::Tick() == lastPixelsTick)
            return; // nothing draws between the pumps of one moment
        lastPixelsTick = sim::Tick();
        for (COLORREF pixel : scenetest::WindowPixels(Module1::SaverForm()->hWnd(), kScreenW, kScreenH))
            mix(pixel);
    });
    sim::ScheduleKeyDown(sim::Tick() + 12400); // a pop-up, a timer event, a pop-up, a left walk

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_EQ(pumps, 251);
    EXPECT_EQ(digest, 517550686382384909ULL);
}

TEST_F(SceneTest, TheLogoSitsInTheBottomRightCornerAndTheFirstEventIsAPopUp) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Module1::ResetForTests();
        sim::SeedRandom(seed);
        pumps = 0;
        int mode = -1;
        EveryPump([&](Form1Probe& probe, int n) {
            if (n != 1)
                return;
            mode = probe.EventMode();
            EXPECT_EQ(probe.Logo().X(), kScreenW - probe.Logo().Width());
            EXPECT_EQ(probe.Logo().Y(), kScreenH - probe.Logo().Height());
        });
        sim::ScheduleKeyDown(sim::Tick() + 60);
        EXPECT_EQ(RunSaver(), std::optional<UINT>(0));
        EXPECT_GE(mode, 1);
        EXPECT_LE(mode, 4);
    }
}

// The cells a pop-up shows frame by frame: a first run from the start values, and a second run, which
// starts from where the first left its counter and so shows its resting cell one frame less.
TEST_F(SceneTest, APopUpPlaysItsCellsAndEndsBackInItsRestingCell) {
    struct Stretch {
        int frames;
        int16_t cell;
    };
    // clang-format off
    const std::vector<Stretch> firstRun = {{3, 1}, {3, 2}, {3, 3}, {10, 4}, {10, 5}, {10, 4}, {3, 3}, {3, 2}, {1, 1}};
    // clang-format on
    cSprite sprite;
    int16_t cell = 1, count = 1;
    bool rising = true;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<Stretch> expected = firstRun;
        if (run == 2)
            expected.front().frames = 2;
        int n = 0;
        for (const Stretch& stretch : expected) {
            for (int i = 0; i < stretch.frames; ++i) {
                const bool atRest = PlayPopUpStep(sprite, cell, count, rising);
                ++n;
                ASSERT_EQ(sprite.Cell(), stretch.cell) << "frame " << n;
                const bool last = &stretch == &expected.back();
                ASSERT_EQ(atRest, last) << "frame " << n;
            }
        }
        EXPECT_EQ(n, run == 1 ? 46 : 45);
        EXPECT_EQ(cell, 1);
        EXPECT_EQ(count, 2);
        EXPECT_TRUE(rising);
    }
}

// A walk ends in the first frame in which the walker has passed the far edge; it is parked again at once.
// Each frame moves the walker exactly once, so its positions count the frames of the walk.
TEST_F(SceneTest, AWalkEndsInTheFrameTheWalkerLeavesTheScreen) {
    struct Case {
        int16_t mode;
        const char* name;
    };
    for (const Case& c : {Case{5, "right"}, Case{6, "left"}}) {
        SCOPED_TRACE(c.name);
        Module1::ResetForTests();
        pumps = 0;
        int frames = 0, width = 0;
        bool ended = false;
        LONG lastX = 0;
        std::vector<LONG> cells;
        bool poppedUp = false, started = false;
        EveryPump([&](Form1Probe& probe, int) {
            const cSprite& walker = c.mode == 5 ? probe.WalkRight() : probe.WalkLeft();
            if (!started) {
                // Once the opening pop-up is over, the timer starts the walk.
                poppedUp = poppedUp || probe.EventMode() != 0;
                if (!poppedUp || probe.EventMode() != 0)
                    return;
                probe.StartEvent(c.mode);
                started = true;
                width = walker.Width();
                lastX = walker.X();
                return;
            }
            if (ended || walker.X() == lastX)
                return;
            ++frames;
            lastX = walker.X();
            cells.push_back(walker.Cell());
            if (probe.EventMode() == 0) {
                ended = true;
                EXPECT_FALSE(probe.Walking());
                EXPECT_EQ(walker.X(), c.mode == 5 ? -walker.Width() : kScreenW + walker.Width());
                EXPECT_GE(walker.Y(), 0);
                EXPECT_LT(walker.Y(), kScreenH - walker.Height());
            }
        });
        sim::ScheduleKeyDown(sim::Tick() + 8000);
        EXPECT_EQ(RunSaver(), std::optional<UINT>(0));
        EXPECT_TRUE(ended);
        const int expected = c.mode == 5 ? (kScreenW + width) / 8 + 1 : (kScreenW + 2 * width) / 8 + 1;
        EXPECT_EQ(frames, expected);
        ASSERT_GE(cells.size(), 5u);
        EXPECT_EQ(std::vector<LONG>(cells.begin(), cells.begin() + 5), (std::vector<LONG>{1, 2, 3, 4, 1}));
    }
}

// A clover that has left the scene comes back at the other edge, along either axis alike.
TEST(CloverWrap, AClover40PixelsWideComesBackAtTheOtherEdge) {
    struct Case {
        LONG position, direction, expected;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {-41, -8, kScreenW + 40, "wholly past the start, moving back"},
        {-40, -8, -40,           "just touching the start, moving back"},
        {-41, 0,  -41,           "past the start, standing"},
        {kScreenW + 1, 8, -40,   "past the far edge, moving on"},
        {kScreenW + 1, 0, -40,   "past the far edge, standing"},
        {kScreenW, 3, kScreenW,  "standing at the far edge"},
        {kScreenW + 1, -8, kScreenW + 1, "past the far edge, moving back"},
        {100, 8, 100,            "inside"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapAround(c.position, c.direction, 40, kScreenW), c.expected);
    }
}

TEST_F(SceneTest, EveryCloverStartsMovingAndTheBlocksOfFourAlternateDirection) {
    EveryPump([&](Form1Probe& probe, int n) {
        if (n != 1)
            return;
        for (int i = 1; i <= 16; ++i) {
            SCOPED_TRACE(i);
            const cSprite& clover = probe.Clover(i);
            EXPECT_TRUE(clover.XDir() != 0 || clover.YDir() != 0);
            const bool upLeft = ((i - 1) / 4) % 2 == 0;
            const LONG lo = upLeft ? -8 : 0, hi = upLeft ? 0 : 8;
            EXPECT_TRUE(clover.XDir() >= lo && clover.XDir() <= hi && clover.YDir() >= lo &&
                        clover.YDir() <= hi);
            EXPECT_TRUE(clover.Active());
        }
    });
    sim::ScheduleKeyDown(sim::Tick() + 60);
    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));
}

TEST_F(SceneTest, ATimerEventBeforeTheSpritesExistDoesNothing) {
    Form1 form(Module1::Host(), SaverSettings{});
    Form1Probe probe(form);
    sim::SeedRandom(7);
    const double next = plat::Rnd();
    sim::SeedRandom(7);
    form.TimerPop_Timer();
    EXPECT_EQ(probe.SceneCount(), 0u);
    EXPECT_EQ(plat::Rnd(), next); // not even reseeded
}

// A missing sprite sheet is noticed at the first frame: the message comes after the stage reached the
// window and before any sprite of that frame did; then the saver ends.
TEST_F(SceneTest, AMissingSpriteFileShowsTheMessageAtTheFirstFrame) {
    std::filesystem::remove(assets / "popleft.bmp");
    std::vector<std::wstring> messages;
    std::vector<COLORREF> shownAtMessage;
    sim::OnMessageBox([&](const std::wstring& text) {
        messages.push_back(text);
        shownAtMessage = scenetest::WindowPixels(Module1::SaverForm()->hWnd(), kScreenW, kScreenH);
    });

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], MissingFilesMessage());
    EXPECT_EQ(shownAtMessage, Desktop());
    const auto boxes = sim::CallsNamed("MessageBoxW");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].texts.at(1), L"Quillow Screen Saver");
    EXPECT_EQ(boxes[0].args.back(), 48);
    EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
}

TEST_F(SceneTest, AMissingAssetFolderShowsTheMessageBeforeAnySheetIsLoaded) {
    std::filesystem::remove_all(assets);
    bool sheetsLoadedAtMessage = true;
    sim::OnMessageBox([&](const std::wstring&) {
        Form1Probe probe(*Module1::SaverForm());
        sheetsLoadedAtMessage = probe.SheetsLoaded();
    });

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_EQ(sim::CallsNamed("MessageBoxW").size(), 1u);
    EXPECT_FALSE(sheetsLoadedAtMessage);
    EXPECT_GT(sim::CursorCounter(), 5);
}

// Where the saver must check the password itself, a check that is not passed lets it run on unchanged;
// the next key press with the password given ends it.
TEST_F(SceneTest, APasswordNotGivenLetsTheSaverRunOn) {
    sim::SetPlatformId(1);
    sim::SetRegistryValue(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveUsePassword", REG_SZ,
                          {'1', 0});
    Module1::DetectWindowsVersion();
    Module1::State.PasswordEnabled = 1;
    const DWORD start = sim::Tick();
    bool stillRunning = false;
    EveryPump([&](Form1Probe&, int) {
        if (sim::Tick() > start + 1000 && sim::Tick() < start + 1500) {
            HWND hWnd = Module1::SaverForm()->hWnd();
            stillRunning = sim::IsVisible(hWnd) && sim::IsTopmost(hWnd) && sim::ScreenSaverRunning() &&
                           !sim::IsVisible(sim::TaskbarWindow()) && sim::CursorCounter() < -5;
            sim::SetVerifyPasswordResult(TRUE);
        }
    });
    sim::SetVerifyPasswordResult(FALSE);
    sim::ScheduleKeyDown(start + 500);
    sim::ScheduleKeyDown(start + 2000);

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(sim::CallsNamed("VerifyScreenSavePwd").size(), 2u);
    EXPECT_FALSE(sim::ScreenSaverRunning());
    EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
}

} // namespace

// The saver window's movement filter: the first event only records the position, a move of more than 3
// twips counts, and none counts while the previous position has x or y at 0.
TEST(MouseFilter, CountsOnlyRealMovesFromAKnownPosition) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> moves; // twips
        int counted;
    };
    const std::vector<Case> cases = {
        {"first event", {{3000, 2000}}, 0},
        {"one pixel after the first", {{3000, 2000}, {3015, 2000}}, 1},
        {"three twips is no move", {{3000, 2000}, {3003, 2003}}, 0},
        {"vertical move", {{3000, 2000}, {3000, 1996}}, 1},
        {"from x 0", {{0, 2000}, {300, 2000}}, 0},
        {"from y 0", {{3000, 0}, {3000, 300}}, 0},
        {"away from 0 then on", {{0, 2000}, {300, 2000}, {600, 2000}}, 1},
        {"beyond 16 bits", {{40000, 30000}, {40300, 30000}, {40600, 34000}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module1::ResetForTests();
        sim::Reset();
        Form1 form(Module1::Host(), SaverSettings{});
        for (const auto& move : c.moves)
            form.Form_MouseMove(move.first, move.second);
        EXPECT_EQ(Module1::State.MoveCount, c.counted);
    }
    Module1::ResetForTests();
}

// Five counted moves in a run end the saver.
TEST(MouseFilter, TheFifthCountedMoveEndsTheSaver) {
    Module1::ResetForTests();
    sim::Reset();
    Form1 form(Module1::Host(), SaverSettings{});
    std::optional<UINT> exitCode;
    try {
        for (int i = 0; i <= 5; ++i)
            form.Form_MouseMove(1500.0f + 150.0f * i, 1500.0f);
    } catch (const sim::ProcessExit& exit) {
        exitCode = exit.code;
    }
    EXPECT_EQ(exitCode, std::optional<UINT>(0));
    Module1::ResetForTests();
}
