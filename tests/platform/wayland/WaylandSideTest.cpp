// The Wayland side against a model compositor: the outputs' parts of the window at their scales
// (fractional scales through viewports), the layer surface's settings, only the changed rectangles damaged,
// a second picture while the compositor reads the first (brought up to date with what the first frame drew),
// no buffer while the last one is not shown and the owner told when no output shows the window, surfaces
// closed by the compositor, and input in the window's coordinates.
#include "ModelCompositor.h"

#include "platform/Drawing.h"
#include "platform/Windowing.h"
#include "platform/linux/Linux.h"
#include "platform/wayland/Wayland.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Spec = ModelCompositor::OutputSpec;

struct Recorder : plat::WindowEvents {
    std::vector<std::string> log;
    void OnKeyDown() override { log.push_back("key"); }
    void OnMouseDown() override { log.push_back("down"); }
    void OnMouseMove(int x, int y) override {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnDisplayChange() override { log.push_back("display"); }
    void OnDisplayPower(bool on) override { log.push_back(on ? "power on" : "power off"); }
    bool Saw(const std::string& entry) const {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }
};

bool operator==(const PixelRect& a, const std::vector<int>& b) {
    return b.size() == 4 && a.left == b[0] && a.top == b[1] && a.right == b[2] && a.bottom == b[3];
}

class WaylandSide : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quillow-model.XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_runtime = folder;
        ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        lnx::Stop();
        m_model.reset();
        ::unsetenv("WAYLAND_DISPLAY");
        ::rmdir(m_runtime.c_str());
    }

    void Start(std::vector<Spec> outputs, ModelCompositor::Offers offers = ModelCompositor::Offers(),
               bool span = false) {
        m_model = std::make_unique<ModelCompositor>(std::move(outputs), offers);
        ::setenv("WAYLAND_DISPLAY", m_model->Socket().c_str(), 1);
        wayland::Options options;
        options.span = span;
        std::string error;
        ASSERT_TRUE(wayland::Start(options, error)) << error;
        lnx::OnEndRequest([this] { ++m_endRequests; });
    }

    // The saver's window, shown with its first frame handed to the compositor.
    HWND ShowWindow() {
        HWND hWnd = plat::CreateSaverWindow(&m_events, L"Quillow Screen Saver");
        EXPECT_NE(hWnd, nullptr);
        plat::ShowWindow(hWnd);
        plat::UpdateWindow(hWnd);
        return hWnd;
    }

    // Handles events until the condition holds or the time has passed; whether it holds.
    bool PumpUntil(const std::function<bool()>& holds, int milliseconds = 2000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!holds()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            plat::WaitForEvents(20);
            plat::DoEvents();
        }
        return true;
    }

    // A white rectangle drawn into the window.
    static void DrawWhite(HWND hWnd, int left, int top, int right, int bottom) {
        HDC dc = plat::GetDC(hWnd);
        plat::BitBlt(dc, left, top, right - left, bottom - top, nullptr, 0, 0, WHITENESS);
        plat::ReleaseDC(hWnd, dc);
    }

    int Commits(size_t surface) { return m_model->Surfaces().at(surface).commits; }

    // The surfaces once the compositor has taken the commits expected of each (the side's requests reach
    // the compositor's thread a moment after they are sent).
    std::vector<ModelCompositor::SurfaceState> SurfacesAfter(std::vector<int> commits) {
        PumpUntil([&] {
            const std::vector<ModelCompositor::SurfaceState> surfaces = m_model->Surfaces();
            for (size_t i = 0; i < commits.size(); ++i)
                if (i >= surfaces.size() || surfaces[i].commits < commits[i])
                    return false;
            return true;
        });
        return m_model->Surfaces();
    }

    // The compositor shows what it was given, and the side hears of it.
    void AnswerFrames() {
        m_model->AnswerFrames();
        PumpUntil([] { return false; }, 100);
    }

    std::string m_runtime;
    std::unique_ptr<ModelCompositor> m_model;
    Recorder m_events;
    int m_endRequests = 0;
};

// Each output's buffer holds its logical size at the scale the compositor prefers for it, shown at the
// logical size through the viewport (a whole scale through the buffer's scale); the monitor's DPI is that
// scale's, so the scene takes the pictures drawn for it (150% at 1.5). Without fractional scales, the
// output's whole scale.
TEST_F(WaylandSide, EachOutputIsDrawnAtItsOwnScale) {
    struct Case {
        int32_t wholeScale;
        int32_t preferred; // 120ths; 0: the compositor tells no fractional scale
        int bufferWidth, bufferHeight;
        UINT dpi;
        int32_t bufferScale;      // what the surface is told: a whole scale through the buffer's scale,
        int32_t destinationWidth; // any other through the viewport (-1: none)
    };
    for (const Case& c : {Case{1, 180, 1920, 1080, 144, 1, 1280}, Case{1, 150, 1600, 900, 120, 1, 1280},
                          Case{2, 0, 2560, 1440, 192, 2, -1}, Case{1, 120, 1280, 720, 96, 1, -1}}) {
        SCOPED_TRACE("preferred " + std::to_string(c.preferred) + ", whole " + std::to_string(c.wholeScale));
        ModelCompositor::Offers offers;
        offers.fractionalScale = c.preferred > 0;
        Start({Spec{"A", PixelRect{0, 0, 1280, 720}, c.wholeScale, c.preferred}}, offers);
        HWND hWnd = plat::CreateSaverWindow(&m_events, L"Quillow Screen Saver");
        ASSERT_NE(hWnd, nullptr);
        if (c.preferred > 0 && c.preferred != c.wholeScale * 120) {
            ASSERT_TRUE(PumpUntil([&] { return m_events.Saw("display"); }));
        }
        const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
        ASSERT_EQ(monitors.size(), 1u);
        EXPECT_EQ(monitors[0].dpi, c.dpi);
        EXPECT_EQ(monitors[0].rect.right - monitors[0].rect.left, c.bufferWidth);
        EXPECT_EQ(monitors[0].rect.bottom - monitors[0].rect.top, c.bufferHeight);
        const RECT area = plat::VirtualScreenRect();
        ASSERT_TRUE(plat::SetWindowPos(hWnd, nullptr, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top, 0));
        plat::ShowWindow(hWnd);
        plat::UpdateWindow(hWnd);
        const ModelCompositor::SurfaceState s = SurfacesAfter({1}).at(0);
        EXPECT_EQ(s.bufferWidth, c.bufferWidth);
        EXPECT_EQ(s.bufferHeight, c.bufferHeight);
        EXPECT_EQ(s.bufferScale, c.bufferScale);
        EXPECT_EQ(s.destinationWidth, c.destinationWidth);
        EXPECT_EQ(s.destinationHeight, c.destinationWidth > 0 ? 720 : -1);
        ASSERT_EQ(s.damage.size(), 1u);
        EXPECT_TRUE(s.damage[0] == (std::vector<int>{0, 0, c.bufferWidth, c.bufferHeight}));
        lnx::Stop();
        m_model.reset();
        m_events.log.clear();
    }
}

// Above everything on its output, over every panel, with the keyboard to itself and an opaque region.
TEST_F(WaylandSide, TheSurfacesLieOnTheOverlayLayerAnchoredToEveryEdge) {
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}, Spec{"B", PixelRect::At(64, 0, 64, 48)}});
    ShowWindow();
    const std::vector<ModelCompositor::SurfaceState> surfaces = SurfacesAfter({1, 1});
    ASSERT_EQ(surfaces.size(), 2u);
    for (const ModelCompositor::SurfaceState& s : surfaces) {
        EXPECT_TRUE(s.layer);
        EXPECT_EQ(s.layerIndex, 3u);    // overlay
        EXPECT_EQ(s.anchor, 15u);       // top, bottom, left, right
        EXPECT_EQ(s.exclusiveZone, -1); // neither moved by panels nor claiming room
        EXPECT_EQ(s.keyboardInteractivity, 1u);
        EXPECT_TRUE(s.opaqueRegion);
        EXPECT_EQ(s.commits, 1);
    }
    EXPECT_EQ(surfaces[0].output, "A");
    EXPECT_EQ(surfaces[1].output, "B");
}

// Only what changed is damaged, on the output it lies on. While the compositor holds the buffers it was
// given, the next frame is drawn on a second picture, brought up to date first: its buffer holds the
// first frame's change too. The outputs that did not change get the new picture without damage, so that
// the old one comes back, and two pictures take turns.
TEST_F(WaylandSide, OnlyTheChangedRectanglesAreDamagedAndPicturesTakeTurnsWhileTheCompositorReadsThem) {
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}, Spec{"B", PixelRect::At(64, 0, 64, 48)}});
    m_model->SetRelease(ModelCompositor::Release::WhenReplaced);
    HWND hWnd = ShowWindow();
    AnswerFrames();
    DrawWhite(hWnd, 10, 10, 20, 20);
    plat::UpdateWindow(hWnd);
    std::vector<ModelCompositor::SurfaceState> s = SurfacesAfter({2, 2});
    ASSERT_EQ(s[0].commits, 2);
    ASSERT_EQ(s[0].damage.size(), 1u);
    EXPECT_TRUE(s[0].damage[0] == (std::vector<int>{10, 10, 20, 20}));
    EXPECT_EQ(s[1].commits, 2);
    EXPECT_TRUE(s[1].damage.empty());
    EXPECT_EQ(wayland::WindowImages(hWnd), 2u);

    AnswerFrames();
    DrawWhite(hWnd, 30, 30, 40, 40);
    plat::UpdateWindow(hWnd);
    s = SurfacesAfter({3, 3});
    ASSERT_EQ(s[0].commits, 3);
    ASSERT_EQ(s[0].damage.size(), 1u);
    EXPECT_TRUE(s[0].damage[0] == (std::vector<int>{30, 30, 40, 40}));
    const auto pixel = [&](int x, int y) { return s[0].pixels.at(size_t(y) * 64 + size_t(x)) & 0xFFFFFF; };
    EXPECT_EQ(pixel(15, 15), 0xFFFFFFu); // the first frame's change, carried over
    EXPECT_EQ(pixel(35, 35), 0xFFFFFFu);
    EXPECT_EQ(pixel(25, 25), 0u);
    EXPECT_EQ(wayland::WindowImages(hWnd), 2u);
    EXPECT_LE(m_model->BuffersHeld(), 2);
}

// Where the compositor offers no picture of the desktop, the surfaces are transparent but where something
// was drawn: the desktop shows through, the sprites' pixels (black ones too) are opaque, and no opaque
// region is declared.
TEST_F(WaylandSide, WithoutAPictureOfTheDesktopOnlyWhatIsDrawnIsOpaque) {
    ModelCompositor::Offers offers;
    offers.screencopy = false;
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}}, offers);
    EXPECT_FALSE(wayland::ShowsDesktopPicture());
    HWND hWnd = plat::CreateSaverWindow(&m_events, L"Quillow Screen Saver");
    // What the scene does: the desktop picture over the whole window, then a sprite.
    HDC window = plat::GetDC(hWnd);
    HDC desktop = plat::GetDC(plat::GetDesktopWindow());
    plat::BitBlt(window, 0, 0, 64, 48, desktop, 0, 0, SRCCOPY);
    plat::BitBlt(window, 10, 10, 10, 10, nullptr, 0, 0, WHITENESS);
    HDC memory = plat::CreateCompatibleDC(window);
    HBITMAP black = plat::CreateCompatibleBitmap(window, 4, 4);
    HGDIOBJ old = plat::SelectObject(memory, black);
    plat::BitBlt(window, 12, 12, 4, 4, memory, 0, 0, SRCCOPY);
    plat::SelectObject(memory, old);
    plat::DeleteObject(black);
    plat::DeleteDC(memory);
    plat::ReleaseDC(plat::GetDesktopWindow(), desktop);
    plat::ReleaseDC(hWnd, window);
    plat::ShowWindow(hWnd);
    plat::UpdateWindow(hWnd);
    const ModelCompositor::SurfaceState s = SurfacesAfter({1}).at(0);
    EXPECT_FALSE(s.opaqueRegion);
    const auto pixel = [&](int x, int y) { return s.pixels.at(size_t(y) * 64 + size_t(x)); };
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(pixel(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(13, 13), 0xFF000000u);
    EXPECT_EQ(pixel(30, 30), 0u);
}

// A compositor that reads each buffer at once and gives it back leaves one picture enough.
TEST_F(WaylandSide, OnePictureServesWhereTheCompositorGivesBuffersBackAtOnce) {
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}});
    m_model->SetRelease(ModelCompositor::Release::AtOnce);
    HWND hWnd = ShowWindow();
    for (int frame = 0; frame < 3; ++frame) {
        AnswerFrames();
        DrawWhite(hWnd, 10 * frame, 0, 10 * frame + 5, 5);
        plat::UpdateWindow(hWnd);
    }
    EXPECT_EQ(SurfacesAfter({4}).at(0).commits, 4);
    EXPECT_EQ(wayland::WindowImages(hWnd), 1u);
}

// Until the compositor has shown the last buffer, the output gets no other: what changes meanwhile waits.
// When no output has shown one for a second, the window's owner hears that the displays are off (and
// draws nothing); the next frame shown brings them on again, and what waited is handed over.
TEST_F(WaylandSide, NothingGoesToAnOutputThatShowsNothingAndTheOwnerHearsWhenNoneShows) {
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}});
    HWND hWnd = ShowWindow();
    ASSERT_EQ(SurfacesAfter({1}).at(0).commits, 1);
    DrawWhite(hWnd, 10, 10, 20, 20);
    plat::UpdateWindow(hWnd);
    ASSERT_TRUE(PumpUntil([&] { return m_events.Saw("power off"); }, 3000));
    EXPECT_EQ(Commits(0), 1);
    EXPECT_FALSE(m_events.Saw("power on"));

    m_model->AnswerFrames();
    ASSERT_TRUE(PumpUntil([&] { return m_events.Saw("power on"); }));
    plat::UpdateWindow(hWnd);
    const ModelCompositor::SurfaceState s = SurfacesAfter({2}).at(0);
    EXPECT_EQ(s.commits, 2);
    ASSERT_EQ(s.damage.size(), 1u);
    EXPECT_TRUE(s.damage[0] == (std::vector<int>{10, 10, 20, 20}));
}

// The compositor closing a surface asks the saver to end, unless its output went: then the saver follows
// the new layout.
TEST_F(WaylandSide, AClosedSurfaceEndsTheSaverUnlessItsOutputWent) {
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}, Spec{"B", PixelRect::At(64, 0, 64, 48)}});
    ShowWindow();
    m_model->RemoveOutput("B");
    ASSERT_TRUE(PumpUntil([&] { return m_events.Saw("display"); }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_EQ(plat::Monitors().size(), 1u);

    m_model->SendClosed(0);
    ASSERT_TRUE(PumpUntil([&] { return m_endRequests > 0; }));
    EXPECT_EQ(m_endRequests, 1);
}

// Keys, buttons and touches reach the owner; the pointer's place on an output's surface, in that surface's
// logical units, reaches it in the window's pixels: the second output, at scale 2, lies at twice its logical
// place and has twice its logical size. The cursor is hidden over the surfaces.
TEST_F(WaylandSide, InputReachesTheOwnerInTheWindowsPixels) {
    ModelCompositor::Offers offers;
    offers.fractionalScale = false;
    Start({Spec{"A", PixelRect{0, 0, 64, 48}}, Spec{"B", PixelRect::At(64, 0, 32, 24), 2}}, offers);
    plat::ShowCursor(FALSE);
    ShowWindow();
    m_model->SendKey();
    m_model->SendMotion(1, 10, 5);
    m_model->SendMotion(1, 11.5, 6);
    m_model->SendButton();
    m_model->SendTouch(0, 3, 3);
    ASSERT_TRUE(PumpUntil([&] { return m_events.log.size() >= 4; }));
    EXPECT_EQ(m_events.log, (std::vector<std::string>{"key", "move 151,12", "down", "down"}));
    EXPECT_TRUE(PumpUntil([&] { return m_model->CursorHidden(); }));
    EXPECT_EQ(m_endRequests, 0);
}

} // namespace
