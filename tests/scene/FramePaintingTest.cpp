// What the saver's frames draw, on the simulated system: the window after every frame equals what the
// plain passes (every sprite erased, saved, drawn and copied in painter's order) give for the same scene,
// and a repaint of any part of the scene equals that part of the frame; what cannot change a pixel costs
// no drawing call; and no frame is drawn while the displays are off.
#include "SceneWorld.h"
#include "engine/cBitmap.h"
#include "platform/BmpFile.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>

namespace {

const int kScreenW = 240;
const int kScreenH = 180;

// Whether the window shows exactly what the DC holds.
bool WindowShows(HWND hWnd, HDC hDC) {
    HDC hWindowDC = plat::GetDC(hWnd);
    const bool same = sim::SamePixels(hWindowDC, hDC);
    plat::ReleaseDC(hWnd, hWindowDC);
    return same;
}

// Where each cell of a shipped sheet has ink, read from the file's pixels: the rectangle around those that
// are not the key green, relative to the cell's top-left pixel.
std::vector<PixelRect> CellInks(const std::filesystem::path& file, int columns, int rows) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BmpFile::Image image;
    EXPECT_TRUE(BmpFile::Decode(bytes, image)) << file;
    const int cellWidth = image.width / columns;
    const int cellHeight = image.height / rows;
    std::vector<PixelRect> inks;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            PixelRect ink{};
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x) {
                    const size_t at = static_cast<size_t>(row * cellHeight + y) * image.width +
                                      static_cast<size_t>(column * cellWidth + x);
                    if (image.pixels[at] != RGB(0, 255, 0))
                        ink = ink.Empty() ? PixelRect::At(x, y, 1, 1) : ink.Union(PixelRect::At(x, y, 1, 1));
                }
            inks.push_back(ink);
        }
    return inks;
}

// The ink of the sprite as drawn now: its cell's ink at its place. A cell outside the sheet (a walker that
// never walked has cell 0) lies wholly off it and has none.
PixelRect InkOf(const cSprite& sprite, const std::vector<PixelRect>& inks) {
    if (sprite.Cell() < 1 || sprite.Cell() > static_cast<LONG>(inks.size()))
        return PixelRect{};
    const PixelRect& ink = inks[static_cast<size_t>(sprite.Cell() - 1)];
    return ink.Empty()
               ? PixelRect{}
               : PixelRect::At(sprite.X() + ink.left, sprite.Y() + ink.top, ink.Width(), ink.Height());
}

// The same scene painted by the plain passes: its own stage over the same desktop, its own window, and a
// sprite for each of the saver's, on the same sheet, put each frame where the saver drew its own.
class PlainScene {
public:
    explicit PlainScene(Form1Probe& probe) {
        stage.CreateAtSize(kScreenW, kScreenH);
        window.CreateAtSize(kScreenW, kScreenH);
        HDC hScreen = plat::GetDC(nullptr);
        plat::BitBlt(stage.hDC(), 0, 0, kScreenW, kScreenH, hScreen, 0, 0, SRCCOPY);
        plat::ReleaseDC(nullptr, hScreen);
        stage.RenderBitmap(window.hDC(), 0, 0);
        for (const auto& entry : probe.PainterOrder()) {
            sprites.push_back(std::make_unique<cSprite>());
            sprites.back()->SpriteData(entry.second);
            sprites.back()->Create(nullptr);
        }
    }

    void Frame(Form1Probe& probe) {
        const auto order = probe.PainterOrder();
        for (size_t i = 0; i < sprites.size(); ++i) {
            const PixelRect drawn = order[i].first->DrawnRect();
            sprites[i]->X(drawn.left);
            sprites[i]->Y(drawn.top);
            sprites[i]->Cell(static_cast<int16_t>(order[i].first->Cell()));
        }
        for (auto& s : sprites)
            s->RestoreBackground(stage.hDC());
        for (auto& s : sprites)
            s->StoreBackground(stage.hDC(), s->X(), s->Y());
        for (auto& s : sprites)
            s->TransparentDraw(stage.hDC(), s->X(), s->Y(), s->Cell(), false);
        for (auto& s : sprites)
            s->StageToScreen(window.hDC(), stage.hDC());
    }

    cBitmap stage;
    cBitmap window;
    std::vector<std::unique_ptr<cSprite>> sprites;
};

class FramePaintingTest : public scenetest::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        scenetest::WorldOptions options;
        options.seed = std::nullopt; // each test seeds its own run
        StartWorld(kScreenW, kScreenH, options);
    }

    // Calls fn at the first event pump after each frame (the frame's own), with the BitBlt calls made
    // since the previous one: those of the frame.
    void AfterEachFrame(std::function<void(Form1Probe&, long frame, uint64_t calls)> fn) {
        sim::OnDoEvents([this, fn] {
            Form1* form = Module1::SaverForm();
            if (!form)
                return;
            Form1Probe probe(*form);
            if (!probe.Running() || probe.Frames() == lastFrame)
                return;
            lastFrame = probe.Frames();
            const uint64_t calls = plat::BitBltCount() - lastCalls;
            fn(probe, lastFrame, calls);
            lastCalls = plat::BitBltCount();
        });
    }

    long lastFrame = 0;
    uint64_t lastCalls = 0;
};

// A seeded run of a few thousand frames with pop-ups on every edge, walks both ways, clovers crossing
// everything on a small screen, a few mouse movements and the displays going off and on: after every
// frame the saver's window equals the plain passes' window, pixel for pixel, with far fewer calls; the
// scene's repaint of the whole, and of a part chosen at random, equals the plain passes' stage there.
TEST_F(FramePaintingTest, EveryFrameShowsWhatThePlainPassesShow) {
    const int kFrames = 2400;
    sim::SeedRandom(11);
    std::mt19937 parts(20270104);
    const auto roll = [&parts](int n) { return static_cast<LONG>(parts() % static_cast<unsigned>(n)); };
    const DWORD start = sim::Tick();
    std::unique_ptr<PlainScene> plain;
    std::set<int> eventsSeen;
    uint64_t savedCalls = 0;
    uint64_t plainCalls = 0;
    std::string failure;
    AfterEachFrame([&](Form1Probe& probe, long frame, uint64_t calls) {
        if (!failure.empty())
            return;
        if (!plain)
            plain = std::make_unique<PlainScene>(probe);
        eventsSeen.insert(probe.EventMode());
        savedCalls += calls;
        const uint64_t before = plat::BitBltCount();
        plain->Frame(probe);
        plainCalls += plat::BitBltCount() - before;
        if (!WindowShows(Module1::SaverForm()->hWnd(), plain->window.hDC()))
            failure = "frame " + std::to_string(frame) + ": the window differs from the plain passes' window";
        else if (probe.Scene(0).Composed() != sim::ReadPixels(plain->stage.hDC(), 0, 0, kScreenW, kScreenH))
            failure = "frame " + std::to_string(frame) + ": the repaint differs from the plain passes' stage";
        else {
            const LONG left = roll(kScreenW + 20) - 10, top = roll(kScreenH + 20) - 10;
            const PixelRect part = PixelRect::At(left, top, roll(kScreenW) + 1, roll(kScreenH) + 1);
            const PixelRect inside = part.Intersection(PixelRect::At(0, 0, kScreenW, kScreenH));
            // Only the part within the scene is composed; the rest of the picture stays black.
            std::vector<COLORREF> expected(static_cast<size_t>(part.Area()), RGB(0, 0, 0));
            const std::vector<COLORREF> stage =
                sim::ReadPixels(plain->stage.hDC(), inside.left, inside.top, inside.Width(), inside.Height());
            for (LONG y = inside.top; y < inside.bottom; ++y)
                for (LONG x = inside.left; x < inside.right; ++x)
                    expected[static_cast<size_t>((y - top) * part.Width() + (x - left))] =
                        stage[static_cast<size_t>((y - inside.top) * inside.Width() + (x - inside.left))];
            if (probe.Scene(0).Composed(part) != expected)
                failure = "frame " + std::to_string(frame) + ": a repaint of a part differs from that part";
        }
    });
    for (int i = 0; i < 3; ++i)
        sim::ScheduleMouseMove(start + 7000 + 3000 * i, 30 + 10 * i, 40);
    sim::ScheduleDisplayPower(start + 60000, false);
    sim::ScheduleDisplayPower(start + 64000, true);
    sim::ScheduleKeyDown(start + 8000 + kFrames * 50);

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_TRUE(failure.empty()) << failure;
    EXPECT_GE(lastFrame, kFrames);
    EXPECT_EQ(eventsSeen, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "every kind of event, and none";
    EXPECT_LT(savedCalls * 2, plainCalls) << "saver " << savedCalls << ", plain " << plainCalls;
}

// With no clover and no event running (the opening pop-up over), the logo, the walkers off the screen and the
// pop-ups on their empty resting cell cost nothing. A walk then costs the walker's own calls, and the logo's
// where the walker passes it.
TEST_F(FramePaintingTest, WhatNothingChangesCostsNoDrawingCall) {
    sim::SeedRandom(3);
    SaverSettings settings;
    settings.Clovers = 0;
    const std::vector<PixelRect> walkerInks = CellInks(assets / "walkright.bmp", 4, 1);
    const PixelRect logoInk = CellInks(assets / "logo.bmp", 1, 1).front();
    ASSERT_FALSE(logoInk.Empty());
    std::vector<uint64_t> idleCalls;
    std::vector<std::pair<uint64_t, uint64_t>> walkCalls; // (made, expected)
    PixelRect walkerBefore;
    long restFrom = 0; // the first frame after the opening pop-up
    AfterEachFrame([&](Form1Probe& probe, long frame, uint64_t calls) {
        if (restFrom == 0) {
            if (frame > 1 && probe.EventMode() == 0)
                restFrom = frame;
        } else if (frame >= restFrom + 3 && frame < restFrom + 39) {
            idleCalls.push_back(calls);
        } else if (frame == restFrom + 39) {
            probe.StartEvent(5);
            walkerBefore = InkOf(probe.WalkRight(), walkerInks);
        } else if (frame > restFrom + 39 && probe.EventMode() == 5) {
            // The walker's old and new ink overlap and join into one rectangle: put back to background, the
            // walker drawn into it (mask and sheet) where it shows, the logo too where its ink lies in it,
            // one copy to the window.
            const PixelRect screen = PixelRect::At(0, 0, kScreenW, kScreenH);
            const PixelRect walker = InkOf(probe.WalkRight(), walkerInks);
            const PixelRect changed =
                walker.Intersection(screen).Union(walkerBefore.Intersection(screen)).Intersection(screen);
            const bool shows = walker.Intersects(screen);
            const PixelRect logo =
                PixelRect::At(probe.Logo().X() + logoInk.left, probe.Logo().Y() + logoInk.top,
                              logoInk.Width(), logoInk.Height());
            const bool crossesLogo = changed.Intersects(logo);
            const uint64_t expected = changed.Empty() ? 0 : 1 + (shows ? 2 : 0) + (crossesLogo ? 2 : 0) + 1;
            walkCalls.emplace_back(calls, expected);
            walkerBefore = walker;
        }
    });
    sim::ScheduleKeyDown(sim::Tick() + 8000);

    EXPECT_EQ(RunSaver(settings), std::optional<UINT>(0));

    ASSERT_GT(restFrom, 0);
    EXPECT_EQ(idleCalls, std::vector<uint64_t>(36, 0));
    ASSERT_GT(walkCalls.size(), 20u);
    for (size_t i = 0; i < walkCalls.size(); ++i)
        EXPECT_EQ(walkCalls[i].first, walkCalls[i].second) << "walk frame " << i + 1;
}

// While the displays are off no frame runs and nothing is drawn, whatever the events do; when they wake
// the window shows the scene whole (what it lost meanwhile comes back) before the frames go on.
TEST_F(FramePaintingTest, NoFramesWhileTheDisplaysAreOffAndAWholeRepaintWhenTheyWake) {
    const DWORD start = sim::Tick();
    long framesAtOff = -1;
    uint64_t callsAtOff = 0;
    int pumpsWhileOff = 0;
    bool drawnWhileOff = false;
    std::optional<bool> wholeAfterWake;
    sim::OnDoEvents([&] {
        Form1* form = Module1::SaverForm();
        if (!form || !Form1Probe(*form).Running())
            return;
        Form1Probe probe(*form);
        HWND hWnd = form->hWnd();
        if (!probe.DisplaysOn()) {
            if (framesAtOff < 0) {
                framesAtOff = probe.Frames();
                // The window loses its contents (SetPixel is no BitBlt, so the count stays clean).
                HDC hDC = plat::GetDC(hWnd);
                for (int y = 0; y < kScreenH; y += 3)
                    for (int x = 0; x < kScreenW; x += 3)
                        plat::SetPixel(hDC, x, y, RGB(255, 0, 255));
                plat::ReleaseDC(hWnd, hDC);
                callsAtOff = plat::BitBltCount();
            }
            ++pumpsWhileOff;
            drawnWhileOff =
                drawnWhileOff || probe.Frames() != framesAtOff || plat::BitBltCount() != callsAtOff;
        } else if (framesAtOff >= 0 && !wholeAfterWake) {
            wholeAfterWake = scenetest::WindowPixels(hWnd, kScreenW, kScreenH) == probe.Scene(0).Composed();
        }
    });
    sim::ScheduleDisplayPower(start + 1000, false);
    sim::ScheduleDisplayPower(start + 9000, true); // past a timer event
    sim::ScheduleKeyDown(start + 10000);

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_GE(framesAtOff, 15);
    EXPECT_GE(pumpsWhileOff, 2);
    EXPECT_FALSE(drawnWhileOff);
    EXPECT_EQ(wholeAfterWake, std::optional<bool>(true));
}

TEST_F(FramePaintingTest, AKeyWhileTheDisplaysAreOffEndsTheSaver) {
    const DWORD start = sim::Tick();
    std::optional<bool> displaysOnAtKey;
    sim::ScheduleDisplayPower(start + 1000, false);
    sim::ScheduleKeyDown(start + 3000);
    sim::OnDoEvents([&] {
        if (Form1* form = Module1::SaverForm())
            if (Form1Probe(*form).Running() && sim::Tick() >= start + 3000 && !displaysOnAtKey)
                displaysOnAtKey = Form1Probe(*form).DisplaysOn();
    });

    EXPECT_EQ(RunSaver(), std::optional<UINT>(0));

    EXPECT_EQ(displaysOnAtKey, std::optional<bool>(false));
    EXPECT_TRUE(sim::IsVisible(sim::TaskbarWindow()));
    EXPECT_EQ(sim::LiveGdiObjects(), 0);
}

} // namespace
