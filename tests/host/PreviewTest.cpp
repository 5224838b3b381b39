// The preview: the picture is copied once into the window named on the command line, and a handle that
// names no window paints nothing, least of all the screen.
#include "HostTestSupport.h"
#include "TestSupport.h"
#include "platform/Drawing.h"
#include "platform/Windowing.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

using hosttest::ExitCodeOf;
using hosttest::HostTest;

namespace {

const int kPictureWidth = 151;
const int kPictureHeight = 119;
const int kScreenWidth = 200;
const int kScreenHeight = 150;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kScreenColor = RGB(0, 0, 0);
const COLORREF kWindowColor = RGB(100, 100, 100); // what a new simulated window is filled with

// Every pixel different, none white, so a shifted or missing copy shows.
COLORREF PictureAt(int x, int y) {
    return RGB(x, y, 7);
}

class NoEvents final : public plat::WindowEvents {};

class PreviewTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim::Reset(kScreenWidth, kScreenHeight);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                pixels.push_back(PictureAt(x, y));
            }
        }
        m_picturePath = m_folder.File(L"preview.bmp");
        testsupport::WriteBytes(m_picturePath,
                                testsupport::MakeBmp(kPictureWidth, kPictureHeight, pixels, 24));
        sim::SetBitmapResource(IDB_PREVIEW, m_picturePath);
    }

    testsupport::TempFolder m_folder;
    std::wstring m_picturePath;
    NoEvents m_events;
};

// The pixels of a window (0: the screen) in the given block, top row first.
std::vector<COLORREF> PixelsOf(HWND hWnd, int width, int height) {
    HDC hDC = plat::GetDC(hWnd);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(plat::GetPixel(hDC, x, y));
        }
    }
    plat::ReleaseDC(hWnd, hDC);
    return pixels;
}

// What the preview leaves in a window: the picture, white up to the copied block of 160 x 120, and the
// window's own colour beyond it.
COLORREF PaintedAt(int x, int y) {
    if (x < kPictureWidth && y < kPictureHeight) {
        return PictureAt(x, y);
    }
    return x < 160 && y < 120 ? kWhite : kWindowColor;
}

std::vector<COLORREF> Expected(COLORREF (*at)(int, int)) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            pixels.push_back(at(x, y));
        }
    }
    return pixels;
}

std::wstring NumberText(HWND hWnd) {
    return std::to_wstring(reinterpret_cast<intptr_t>(hWnd));
}

} // namespace

TEST_F(PreviewTest, PaintsThePictureIntoTheNamedWindowAndEnds) {
    const std::wstring switches[] = {L"/p ", L"/P:", L"/p  "}; // the handle follows
    for (const std::wstring& sw : switches) {
        SCOPED_TRACE(std::string(sw.begin(), sw.end()));
        sim::Reset(kScreenWidth, kScreenHeight);
        sim::SetBitmapResource(IDB_PREVIEW, m_picturePath);
        HWND target = plat::CreateSaverWindow(&m_events, L"preview host");
        plat::ShowWindow(target);
        sim::SetCommandLine(sw + NumberText(target));

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::Main(); });

        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_EQ(PixelsOf(target, kScreenWidth, kScreenHeight), Expected(PaintedAt));
        EXPECT_EQ(PixelsOf(nullptr, kScreenWidth, kScreenHeight),
                  Expected([](int, int) { return kScreenColor; }));
        EXPECT_EQ(sim::BorrowedDCs(), 0);
        EXPECT_EQ(sim::LiveGdiObjects(), 0);
    }
}

TEST_F(PreviewTest, AHandleThatNamesNoWindowPaintsNothing) {
    const std::wstring commandLines[] = {L"/p", L"/p ", L"/p 0", L"/p abc", L"/p 99999", L"/p 4294967296"};
    for (const std::wstring& commandLine : commandLines) {
        SCOPED_TRACE(std::string(commandLine.begin(), commandLine.end()));
        sim::Reset(kScreenWidth, kScreenHeight);
        sim::SetBitmapResource(IDB_PREVIEW, m_picturePath);
        HWND bystander = plat::CreateSaverWindow(&m_events, L"bystander");
        plat::ShowWindow(bystander);
        sim::SetCommandLine(commandLine);

        std::optional<UINT> exitCode = ExitCodeOf([] { Module1::Main(); });

        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_EQ(PixelsOf(nullptr, kScreenWidth, kScreenHeight),
                  Expected([](int, int) { return kScreenColor; }));
        EXPECT_EQ(PixelsOf(bystander, kScreenWidth, kScreenHeight),
                  Expected([](int, int) { return kWindowColor; }));
        EXPECT_EQ(sim::BorrowedDCs(), 0);
        EXPECT_EQ(sim::LiveGdiObjects(), 0);
    }
}
