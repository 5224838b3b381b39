// An hour of saver in virtual time (72 000 frames) with every kind of event many times over: the timer's
// pop-ups and walks, key presses, clicks, close requests and session ends that the password check turns
// down, runs of mouse movements that expire or reach the fifth. It must hold no more GDI objects or DCs at
// its end than after its first minute, and two runs from one seed must end in the same state.
#include "HostTestSupport.h"
#include "platform/Drawing.h"
#include "platform/sim/Sim.h"
#include "scene/Form1.h"

#include <algorithm>
#include <memory>
#include <vector>

using hosttest::ExitCodeOf;
using hosttest::SaverFolder;

namespace {

const int kScreenW = 64;
const int kScreenH = 48;
const DWORD kMinute = 60 * 1000;
const DWORD kHour = 60 * kMinute;

struct RunEnd {
    int gdiObjectsAfterAMinute = -1;
    int borrowedDCsAfterAMinute = -1;
    int gdiObjectsAtTheEnd = -1;
    int borrowedDCsAtTheEnd = -1;
    std::vector<COLORREF> window; // the window's pixels at the end
    size_t passwordChecks = 0;
    int doEvents = 0;
    std::optional<UINT> exitCode;

    bool operator==(const RunEnd& other) const {
        return gdiObjectsAfterAMinute == other.gdiObjectsAfterAMinute &&
               borrowedDCsAfterAMinute == other.borrowedDCsAfterAMinute &&
               gdiObjectsAtTheEnd == other.gdiObjectsAtTheEnd &&
               borrowedDCsAtTheEnd == other.borrowedDCsAtTheEnd && window == other.window &&
               passwordChecks == other.passwordChecks && doEvents == other.doEvents &&
               exitCode == other.exitCode;
    }
};

std::vector<COLORREF> WindowPixels(HWND hWnd) {
    std::vector<COLORREF> pixels;
    HDC hDC = plat::GetDC(hWnd);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            pixels.push_back(plat::GetPixel(hDC, x, y));
    plat::ReleaseDC(hWnd, hDC);
    return pixels;
}

struct Input {
    DWORD at; // milliseconds after the start
    enum Kind { Key, Click, Close, Move } kind;
    int x, y;
};

// Input that the saver must turn into a password check which is not passed, at different rhythms so that
// it meets the timer's events in every phase.
std::vector<Input> AnHourOfInput() {
    std::vector<Input> input;
    for (DWORD t = 7000; t < kHour; t += 7000)
        input.push_back({t, Input::Key, 0, 0});
    for (DWORD t = 11000; t < kHour; t += 11000)
        input.push_back({t, Input::Click, 0, 0});
    for (DWORD t = 13000; t < kHour; t += 13000)
        input.push_back({t, Input::Close, 0, 0});
    // Another program closing every window it sees, on a rhythm of its own. (The end of the session is not
    // among them: it ends the saver without a password.)
    for (DWORD t = 17000; t < kHour; t += 17000)
        input.push_back({t, Input::Close, 0, 0});
    // Runs of three movements expire; every third run has six, whose fifth asks for the password.
    int run = 0;
    for (DWORD t = 3000; t < kHour; t += 9000, ++run) {
        const int moves = run % 3 == 2 ? 6 : 3;
        for (int i = 0; i < moves; ++i)
            input.push_back({t + 100 * i, Input::Move, 5 + 9 * i, 5 + (run * 7) % 37});
    }
    std::stable_sort(input.begin(), input.end(), [](const Input& a, const Input& b) { return a.at < b.at; });
    return input;
}

// Hands the simulated system the input of the next second only: its queue stays short, as a real one is.
class InputFeed {
public:
    explicit InputFeed(DWORD start) : m_start(start), m_input(AnHourOfInput()) {}

    void Feed() {
        const DWORD horizon = sim::Tick() - m_start + 1000;
        for (; m_next < m_input.size() && m_input[m_next].at <= horizon; ++m_next) {
            const Input& in = m_input[m_next];
            const DWORD at = m_start + in.at;
            switch (in.kind) {
            case Input::Key:
                sim::ScheduleKeyDown(at);
                break;
            case Input::Click:
                sim::ScheduleMouseDown(at);
                break;
            case Input::Close:
                sim::ScheduleClose(at);
                break;
            case Input::Move:
                sim::ScheduleMouseMove(at, in.x, in.y);
                break;
            }
        }
    }

private:
    DWORD m_start;
    std::vector<Input> m_input;
    size_t m_next = 0;
};

RunEnd RunAnHour(uint32_t seed) {
    SaverFolder folder;
    Module1::ResetForTests();
    sim::Reset(kScreenW, kScreenH);
    folder.Use();
    sim::SeedRandom(seed);
    sim::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    Module1::DetectWindowsVersion();
    Module1::State.PasswordEnabled = 1;
    sim::SetVerifyPasswordResult(FALSE);

    RunEnd end;
    const DWORD start = sim::Tick();
    InputFeed feed(start);
    feed.Feed();
    sim::OnDoEvents([&end, &feed, start] {
        feed.Feed();
        const DWORD elapsed = sim::Tick() - start;
        if (elapsed >= kMinute && end.gdiObjectsAfterAMinute < 0) {
            end.gdiObjectsAfterAMinute = sim::LiveGdiObjects();
            end.borrowedDCsAfterAMinute = sim::BorrowedDCs();
        }
        if (elapsed >= kHour && end.gdiObjectsAtTheEnd < 0) {
            end.gdiObjectsAtTheEnd = sim::LiveGdiObjects();
            end.borrowedDCsAtTheEnd = sim::BorrowedDCs();
            end.window = WindowPixels(Module1::SaverForm()->hWnd());
            end.passwordChecks = sim::CallsNamed("VerifyScreenSavePwd").size();
            end.doEvents = sim::DoEventsCount();
            sim::SetVerifyPasswordResult(TRUE);
            sim::ScheduleKeyDown(sim::Tick());
        }
    });

    end.exitCode = ExitCodeOf([] { Module1::StartSaver(SaverSettings{}); });

    sim::OnDoEvents(nullptr);
    Module1::ResetForTests();
    return end;
}

TEST(LeavingLongRun, AnHourOfEveryEventLeaksNothingAndEndsTheSameForOneSeed) {
    const RunEnd first = RunAnHour(2024);

    EXPECT_EQ(first.exitCode, std::optional<UINT>(0));
    ASSERT_GT(first.gdiObjectsAfterAMinute, 0);
    EXPECT_EQ(first.gdiObjectsAtTheEnd, first.gdiObjectsAfterAMinute);
    EXPECT_EQ(first.borrowedDCsAtTheEnd, first.borrowedDCsAfterAMinute);
    EXPECT_GE(first.doEvents, 72000) << "at least one event pump a frame";
    // Keys, clicks, close requests, session ends and fifth movements, each turned down.
    const size_t refused = kHour / 7000 + kHour / 11000 + kHour / 13000 + kHour / 17000 + kHour / 27000;
    EXPECT_GE(first.passwordChecks, refused);

    const RunEnd second = RunAnHour(2024);
    EXPECT_TRUE(second == first) << "a second run from the same seed ended otherwise";
}

} // namespace
