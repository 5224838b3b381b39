// The X11 side against a real X server: input reaches the window's owner as the system would deliver it,
// requests to end arrive as end requests, only changed rectangles are put onto the window, the window
// shows exactly what the software drawing composed frame after frame, a still scene costs the server
// nothing, a new size of the window is followed, and the desktop picture and the monitors come from the
// server.
#include "XvfbServer.h"

#include "SceneProbe.h" // the frame test looks at the event mode to know every kind ran
#include "engine/BackgroundView.h"
#include "engine/FramePainter.h"
#include "engine/Picture.h"
#include "engine/cBitmap.h"
#include "engine/cSprite.h"
#include "engine/cTile.h"
#include "platform/Drawing.h"
#include "platform/ProcessFilesTime.h"
#include "platform/Windowing.h"
#include "platform/linux/Linux.h"
#include "platform/soft/SoftGdi.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11ErrorTrap.h"
#include "scene/MonitorScene.h"
#include "scene/SpriteSheetSet.h"
#include "scene/WaitUntilTick.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The three ways the window's pixels get to the server: drawn in memory into an image put through shared
// memory, or put over the connection, or drawn on the server itself.
enum class Drawing { SharedMemory, OverTheConnection, OnTheServer };

const char* const kDrawingNames[] = {"SharedMemory", "OverTheConnection", "OnTheServer"};

std::string DrawingName(const ::testing::TestParamInfo<Drawing>& info) {
    return kDrawingNames[static_cast<int>(info.param)];
}

const auto kEveryDrawing =
    ::testing::Values(Drawing::SharedMemory, Drawing::OverTheConnection, Drawing::OnTheServer);

// Chooses the way for the X11 side started next.
void ChooseDrawing(Drawing drawing) {
    if (drawing != Drawing::OnTheServer)
        ::setenv("QUILLOW_CLIENT_DRAWING", "1", 1);
    if (drawing == Drawing::OverTheConnection)
        ::setenv("QUILLOW_NO_SHM", "1", 1);
}

struct Recorder : plat::WindowEvents {
    std::vector<std::string> log;
    void OnKeyDown() override { log.push_back("key"); }
    void OnMouseDown() override { log.push_back("down"); }
    void OnMouseMove(int x, int y) override {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnTimer(UINT_PTR id) override { log.push_back("timer " + std::to_string(id)); }
    void OnDisplayChange() override { log.push_back("display"); }
    void OnPaint() override { log.push_back("paint"); }
};

class X11Side : public ::testing::Test {
protected:
    void TearDown() override {
        lnx::Stop();
        if (m_peer)
            XCloseDisplay(m_peer);
        ::unsetenv("QUILLOW_NO_SHM");
        ::unsetenv("QUILLOW_CLIENT_DRAWING");
    }

    void Start(const x11::Options& options = x11::Options()) {
        std::string error;
        ASSERT_TRUE(x11::Start(options, error)) << error;
        lnx::OnEndRequest([this] { ++m_endRequests; });
    }

    // Another client of the same server: it plays the user, the window manager and the screen.
    Display* Peer() {
        if (!m_peer)
            m_peer = XOpenDisplay(XvfbServer::Name().c_str());
        return m_peer;
    }

    // A window of someone else over the rectangle (root coordinates), mapped, and the saver started on it.
    Window StartOnWindowOfSomeoneElse(const RECT& r) {
        const Window foreign = XCreateSimpleWindow(Peer(), DefaultRootWindow(Peer()), r.left, r.top,
                                                   static_cast<unsigned>(r.right - r.left),
                                                   static_cast<unsigned>(r.bottom - r.top), 0, 0, 0);
        XMapWindow(Peer(), foreign);
        XSync(Peer(), False);
        x11::Options options;
        options.target = x11::Options::Target::WindowId;
        options.windowId = foreign;
        Start(options);
        return foreign;
    }

    // The saver's own window, shown and mapped.
    HWND ShowOwnWindow(Recorder& recorder) {
        HWND hWnd = plat::CreateSaverWindow(&recorder, L"Quillow test");
        plat::ShowWindow(hWnd);
        const Window id = x11::WindowId(hWnd);
        EXPECT_TRUE(PumpUntil([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(Peer(), id, &attributes) && attributes.map_state == IsViewable;
        }));
        // The exposure of the mapping is in by now: handled here, it cannot repaint in a test's midst.
        XSync(x11::Connection(), False);
        plat::DoEvents();
        return hWnd;
    }

    // The saver's own window, shown, its pixels reaching the server the given way.
    HWND ShowOwnWindowDrawing(Drawing drawing, Recorder& recorder) {
        ChooseDrawing(drawing);
        Start();
        HWND hWnd = ShowOwnWindow(recorder);
        ExpectDrawing(hWnd, drawing);
        return hWnd;
    }

    static void ExpectDrawing(HWND hWnd, Drawing drawing) {
        EXPECT_EQ(x11::UsesSharedMemory(hWnd), drawing == Drawing::SharedMemory);
        EXPECT_EQ(x11::DrawsOnServer(hWnd), drawing == Drawing::OnTheServer);
    }

    // Handles the saver's events until the condition holds; false after five seconds without it.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            plat::DoEvents();
            if (done())
                return true;
            plat::WaitForEvents(20);
        }
        return false;
    }

    void Send(Window window, XEvent event, long mask) {
        event.xany.window = window;
        event.xany.display = Peer();
        XSendEvent(Peer(), window, True, mask, &event);
        XSync(Peer(), False);
    }

    void SendMotion(Window window, int x, int y) {
        XEvent event = {};
        event.type = MotionNotify;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.same_screen = True;
        Send(window, event, PointerMotionMask);
    }

    // What the server shows at a pixel of the window, as a colour reference.
    COLORREF ShownPixel(Window window, int x, int y) {
        XImage* image = XGetImage(Peer(), window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return CLR_INVALID;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    Display* m_peer = nullptr;
    int m_endRequests = 0;
};

// ---- Input ----------------------------------------------------------------------------------------------

struct InputCase {
    const char* what;
    int type;
    unsigned detail; // key code or button
    std::vector<std::string> expected;
};

TEST_F(X11Side, KeysButtonsAndMotionReachTheOwnerAsTheSystemWouldDeliverThem) {
    // clang-format off
    const InputCase cases[] = {
        {"a key press",           KeyPress,      38, {"key"}},
        {"a key release",         KeyRelease,    38, {}},
        {"the left button",       ButtonPress,   1,  {"down"}},
        {"the middle button",     ButtonPress,   2,  {"down"}},
        {"the right button",      ButtonPress,   3,  {"down"}},
        {"a side button",         ButtonPress,   8,  {"down"}},
        {"the wheel turned up",   ButtonPress,   4,  {}},
        {"the wheel turned down", ButtonPress,   5,  {}},
        {"the wheel tilted",      ButtonPress,   6,  {}},
        {"a button release",      ButtonRelease, 1,  {}},
    };
    // clang-format on
    Start();
    Recorder recorder;
    const Window window = x11::WindowId(ShowOwnWindow(recorder));
    for (const InputCase& c : cases) {
        recorder.log.clear();
        XEvent event = {};
        event.type = c.type;
        if (c.type == KeyPress || c.type == KeyRelease)
            event.xkey.keycode = c.detail;
        else
            event.xbutton.button = c.detail;
        event.xkey.same_screen = True;
        Send(window, event,
             c.type == KeyPress      ? KeyPressMask
             : c.type == KeyRelease  ? KeyReleaseMask
             : c.type == ButtonPress ? ButtonPressMask
                                     : ButtonReleaseMask);
        // A motion after it marks the moment everything before it has been handled.
        SendMotion(window, 17, 23);
        ASSERT_TRUE(PumpUntil([&] { return !recorder.log.empty() && recorder.log.back() == "move 17,23"; }))
            << c.what;
        recorder.log.pop_back();
        EXPECT_EQ(recorder.log, c.expected) << c.what;
    }
}

TEST_F(X11Side, ARunOfPointerMotionArrivesAsItsLastPosition) {
    Start();
    Recorder recorder;
    const Window window = x11::WindowId(ShowOwnWindow(recorder));
    plat::DoEvents();
    recorder.log.clear();
    SendMotion(window, 5, 6);
    SendMotion(window, 7, 8);
    SendMotion(window, 9, 10);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.log.empty(); }));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"move 9,10"});
}

// Xlib reads what has come in on the connection whenever it sends requests, and keeps it in the library,
// where a wait on the connection cannot see it. A key taken in that way is still handled: by the wait,
// which returns at once, by the pump of a late frame that did not wait, and also when Xlib's queue already
// holds an event (as a reply can leave it), which the pump handles first.
TEST_F(X11Side, InputTheLibraryTookInWhileSendingIsNotLeftWaiting) {
    enum class Frame { Waits, RunsLate, FindsAnEventQueued };
    Start();
    Recorder recorder;
    const Window window = x11::WindowId(ShowOwnWindow(recorder));
    for (const Frame frame : {Frame::Waits, Frame::RunsLate, Frame::FindsAnEventQueued}) {
        recorder.log.clear();
        XEvent key = {};
        key.type = KeyPress;
        key.xkey.keycode = 38;
        key.xkey.same_screen = True;
        Send(window, key, KeyPressMask);
        pollfd connection = {ConnectionNumber(x11::Connection()), POLLIN, 0};
        ASSERT_EQ(::poll(&connection, 1, 5000), 1) << "the key is on its way";
        // A request of the frame's drawing: the flush that sends it reads the key in.
        XNoOp(x11::Connection());
        std::vector<std::string> expected = {"key"};
        switch (frame) {
        case Frame::Waits:
            EXPECT_TRUE(plat::WaitForEvents(5000)) << "the wait ends at once";
            break;
        case Frame::RunsLate:
            plat::DoEvents();
            // The frames that follow run late: none of them waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            break;
        case Frame::FindsAnEventQueued: {
            XEvent motion = {};
            motion.type = MotionNotify;
            motion.xmotion.window = window;
            motion.xmotion.x = 3;
            motion.xmotion.y = 4;
            XPutBackEvent(x11::Connection(), &motion);
            EXPECT_TRUE(plat::WaitForEvents(5000));
            expected.insert(expected.begin(), "move 3,4");
            break;
        }
        }
        plat::DoEvents();
        EXPECT_EQ(recorder.log, expected) << static_cast<int>(frame);
    }
}

// Two timers of one window fire again and again while the program waits, each under its own id; a killed
// timer fires no more while the other goes on.
TEST_F(X11Side, TimersFireWhileTheProgramWaits) {
    Start();
    Recorder recorder;
    HWND hWnd = ShowOwnWindow(recorder);
    recorder.log.clear();
    auto firings = [&recorder](const std::string& timer) {
        return std::count(recorder.log.begin(), recorder.log.end(), timer);
    };
    plat::SetTimer(hWnd, 7, 20);
    plat::SetTimer(hWnd, 9, 30);
    EXPECT_TRUE(PumpUntil([&] { return firings("timer 7") >= 3 && firings("timer 9") >= 3; }));

    plat::KillTimer(hWnd, 7);
    const auto killedFirings = firings("timer 7");
    const auto otherFirings = firings("timer 9");
    EXPECT_TRUE(PumpUntil([&] { return firings("timer 9") >= otherFirings + 3; }));
    EXPECT_EQ(firings("timer 7"), killedFirings);
    plat::KillTimer(hWnd, 9);
}

// ---- Requests to end ------------------------------------------------------------------------------------

TEST_F(X11Side, ClosingTheOwnWindowOrATerminationSignalIsARequestToEnd) {
    lnx::CatchEndSignals();
    Start();
    Recorder recorder;
    const Window window = x11::WindowId(ShowOwnWindow(recorder));

    XEvent close = {};
    close.type = ClientMessage;
    close.xclient.message_type = XInternAtom(Peer(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(Peer(), "WM_DELETE_WINDOW", False));
    Send(window, close, NoEventMask);
    ASSERT_TRUE(PumpUntil([&] { return m_endRequests == 1; }));

    // The signal only leaves a note; the request comes from the event pump.
    std::raise(SIGTERM);
    EXPECT_EQ(m_endRequests, 1);
    plat::WaitForEvents(60 * 1000); // returns at once: the signal is waiting
    plat::DoEvents();
    EXPECT_EQ(m_endRequests, 2);
    plat::DoEvents();
    EXPECT_EQ(m_endRequests, 2) << "one signal, one request";
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "key") +
                  std::count(recorder.log.begin(), recorder.log.end(), "down"),
              0)
        << "no input was made up";
}

TEST_F(X11Side, AWindowOfSomeoneElseTakesNoInputAndItsEndIsARequestToEnd) {
    const Window foreign = StartOnWindowOfSomeoneElse(RECT{40, 30, 140, 110});
    Recorder recorder;
    HWND hWnd = plat::CreateSaverWindow(&recorder, L"Quillow test");
    plat::ShowWindow(hWnd);
    EXPECT_EQ(x11::WindowId(hWnd), foreign);
    EXPECT_EQ(plat::ScreenWidth(), 100);
    EXPECT_EQ(plat::ScreenHeight(), 80);

    XSelectInput(Peer(), foreign,
                 ButtonPressMask); // the owner of the window takes the buttons, as XScreenSaver does
    XSync(Peer(), False);
    XDestroyWindow(Peer(), foreign);
    XSync(Peer(), False);
    EXPECT_TRUE(PumpUntil([&] { return m_endRequests > 0; }));
    plat::DoEvents();
    EXPECT_EQ(m_endRequests, 1) << "one end, one request";
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(X11Side, StartingOnAWindowThatDoesNotExistFailsWithTheReason) {
    x11::Options options;
    options.target = x11::Options::Target::WindowId;
    options.windowId = 0x7ffffff0;
    std::string error;
    EXPECT_FALSE(x11::Start(options, error));
    EXPECT_NE(error.find("0x7ffffff0"), std::string::npos) << error;
    EXPECT_FALSE(lnx::Started());
}

std::vector<int> g_passedOnErrors;

// A trap takes the errors of the requests made in its life (the innermost trap those of its own), and
// passes those of older requests on to the handler that was in place, which the saver's watch of a window
// of someone else relies on.
TEST_F(X11Side, AnErrorTrapTakesTheErrorsOfItsOwnRequestsAndPassesTheOthersOn) {
    Start();
    Display* display = x11::Connection();
    g_passedOnErrors.clear();
    const XErrorHandler process = XSetErrorHandler([](Display*, XErrorEvent* error) {
        g_passedOnErrors.push_back(error->error_code);
        return 0;
    });
    XFreePixmap(display, 0x7ffff0); // no such pixmap; answered only later
    {
        x11::X11ErrorTrap outer(display);
        XCreatePixmap(display, DefaultRootWindow(display), 32768, 1, 24); // a side beyond 32767
        {
            x11::X11ErrorTrap inner(display);
            XFreePixmap(display, 0x7ffff1);
            EXPECT_EQ(inner.Finish(), BadPixmap);
        }
        EXPECT_EQ(outer.Finish(), BadAlloc);
        x11::X11ErrorTrap quiet(display);
        XNoOp(display);
        EXPECT_EQ(quiet.Finish(), Success);
    }
    EXPECT_EQ(g_passedOnErrors, std::vector<int>{BadPixmap}) << "the older request's error";
    XSetErrorHandler(process);
}

// ---- Presentation ---------------------------------------------------------------------------------------

class X11Presentation : public X11Side, public ::testing::WithParamInterface<Drawing> {};

TEST_P(X11Presentation, OnlyTheChangedRectanglesAreShownAndExposedPartsComeBack) {
    Recorder recorder;
    HWND hWnd = ShowOwnWindowDrawing(GetParam(), recorder);
    const Window window = x11::WindowId(hWnd);
    HDC hDC = plat::GetDC(hWnd);
    plat::BitBlt(hDC, 0, 0, 320, 240, nullptr, 0, 0, WHITENESS);
    plat::DoEvents();
    XSync(x11::Connection(), False);
    ASSERT_EQ(ShownPixel(window, 0, 0), RGB(255, 255, 255));

    // Someone else paints the window black: a picture put later covers only what the saver changed.
    GC gc = XCreateGC(Peer(), window, 0, nullptr);
    XSetForeground(Peer(), gc, BlackPixel(Peer(), DefaultScreen(Peer())));
    XFillRectangle(Peer(), window, gc, 0, 0, 320, 240);
    XFreeGC(Peer(), gc);
    XSync(Peer(), False);

    HDC hMemory = plat::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = plat::CreateCompatibleBitmap(hDC, 3, 2);
    HGDIOBJ hOld = plat::SelectObject(hMemory, hBitmap);
    const COLORREF pattern[6] = {RGB(255, 0, 0),  RGB(0, 255, 0),    RGB(0, 0, 255),
                                 RGB(12, 34, 56), RGB(200, 100, 50), RGB(1, 2, 3)};
    for (int i = 0; i < 6; ++i)
        plat::SetPixel(hMemory, i % 3, i / 3, pattern[i]);
    const unsigned long before = x11::PresentedRectangles(hWnd);
    plat::BitBlt(hDC, 10, 20, 3, 2, hMemory, 0, 0, SRCCOPY);
    plat::DoEvents();
    XSync(x11::Connection(), False);
    EXPECT_EQ(x11::PresentedRectangles(hWnd) - before, 1u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ShownPixel(window, 10 + i % 3, 20 + i / 3), pattern[i]) << "pixel " << i;
    EXPECT_EQ(ShownPixel(window, 0, 0), RGB(0, 0, 0)) << "an unchanged part was put again";
    EXPECT_EQ(ShownPixel(window, 13, 20), RGB(0, 0, 0));

    // An exposed part is shown again: from what the saver drew in memory, or, drawn on the server, by the
    // owner, asked to paint as the system asks.
    recorder.log.clear();
    XClearArea(Peer(), window, 0, 0, 8, 8, True);
    XSync(Peer(), False);
    if (GetParam() == Drawing::OnTheServer) {
        EXPECT_TRUE(PumpUntil([&] { return !recorder.log.empty(); }));
        EXPECT_EQ(recorder.log, std::vector<std::string>{"paint"});
    } else {
        EXPECT_TRUE(PumpUntil([&] {
            XSync(x11::Connection(), False);
            return ShownPixel(window, 0, 0) == RGB(255, 255, 255);
        }));
        EXPECT_EQ(ShownPixel(window, 9, 9), RGB(0, 0, 0));
    }

    plat::SelectObject(hMemory, hOld);
    plat::DeleteObject(hBitmap);
    plat::DeleteDC(hMemory);
    plat::ReleaseDC(hWnd, hDC);
}

INSTANTIATE_TEST_SUITE_P(EveryDrawing, X11Presentation, kEveryDrawing, DrawingName);

// Drawn on the server, a bitmap goes up when it is first copied into the window; its pixels read in memory
// afterwards are those it had, what is drawn on it in memory goes up too, and so does what an operation the
// server cannot run (colour onto monochrome) makes of a monochrome bitmap held there.
TEST_F(X11Side, BitmapsKeptOnTheServerReadBackAndTakeDrawingInMemory) {
    ChooseDrawing(Drawing::OnTheServer);
    Start();
    Recorder recorder;
    HWND hWnd = ShowOwnWindow(recorder);
    ASSERT_TRUE(x11::DrawsOnServer(hWnd));
    const Window window = x11::WindowId(hWnd);
    HDC hDC = plat::GetDC(hWnd);
    HDC hColour = plat::CreateCompatibleDC(hDC);
    HBITMAP hColourBitmap = plat::CreateCompatibleBitmap(hDC, 2, 1);
    HGDIOBJ hOldColour = plat::SelectObject(hColour, hColourBitmap);
    plat::SetPixel(hColour, 0, 0, RGB(10, 20, 30));
    plat::SetPixel(hColour, 1, 0, RGB(255, 255, 255));
    // A fresh memory DC holds a monochrome bitmap, so a bitmap made against it is monochrome.
    HDC hMono = plat::CreateCompatibleDC(hDC);
    HBITMAP hMonoBitmap = plat::CreateCompatibleBitmap(hMono, 2, 1);
    HGDIOBJ hOldMono = plat::SelectObject(hMono, hMonoBitmap);

    plat::BitBlt(hDC, 0, 0, 2, 1, hColour, 0, 0, SRCCOPY);
    plat::BitBlt(hDC, 0, 1, 2, 1, hMono, 0, 0, SRCCOPY);
    EXPECT_EQ(plat::GetPixel(hColour, 0, 0), RGB(10, 20, 30)) << "read back";
    plat::SetPixel(hColour, 0, 0, RGB(200, 100, 50));
    // White where the colour bitmap has its DC's background colour (white), black elsewhere.
    plat::BitBlt(hMono, 0, 0, 2, 1, hColour, 0, 0, SRCCOPY);
    plat::BitBlt(hDC, 0, 0, 2, 1, hColour, 0, 0, SRCCOPY);
    plat::BitBlt(hDC, 0, 1, 2, 1, hMono, 0, 0, SRCCOPY);
    plat::DoEvents();
    XSync(x11::Connection(), False);
    EXPECT_EQ(ShownPixel(window, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(ShownPixel(window, 1, 0), RGB(255, 255, 255));
    // The window DC's colours: black text, white background.
    EXPECT_EQ(ShownPixel(window, 0, 1), RGB(0, 0, 0));
    EXPECT_EQ(ShownPixel(window, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(plat::GetPixel(hDC, 1, 1), RGB(255, 255, 255)) << "the window read back";

    plat::SelectObject(hMono, hOldMono);
    plat::SelectObject(hColour, hOldColour);
    plat::DeleteObject(hMonoBitmap);
    plat::DeleteObject(hColourBitmap);
    plat::DeleteDC(hMono);
    plat::DeleteDC(hColour);
    plat::ReleaseDC(hWnd, hDC);
}

// A picture the X server refuses as a pixmap (here for a side beyond its 32767; the same BadAlloc answers a
// pixmap it has no memory for) stays in memory: its copies into the window run there, and the window still
// shows its pixels. The refusal is caught at its upload alone: the connection lives on, and a window of
// someone else watched for errors is not reported gone.
TEST_F(X11Side, APictureTheServerRefusesAsAPixmapIsDrawnInMemoryAndStillShown) {
    ChooseDrawing(Drawing::OnTheServer);
    Start();
    Recorder recorder;
    HWND hWnd = ShowOwnWindow(recorder);
    ASSERT_TRUE(x11::DrawsOnServer(hWnd));
    const Window window = x11::WindowId(hWnd);
    HDC hDC = plat::GetDC(hWnd);
    soft::SoftSurface wide(32768, 2, false);
    for (int x = 0; x < wide.Width(); ++x)
        for (int y = 0; y < 2; ++y)
            wide.Set(x, y, RGB(x & 0xFF, (x >> 8) & 0xFF, 40 + y));
    HBITMAP hWide = soft::CurrentGdi().AddBitmap(std::move(wide));
    HDC hMemory = plat::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = plat::SelectObject(hMemory, hWide);

    for (int i = 0; i < 3; ++i) {
        const int from = 32768 - 8 - i * 1000;
        plat::BitBlt(hDC, 0, i * 2, 8, 2, hMemory, from, 0, SRCCOPY);
    }
    plat::DoEvents();
    XSync(x11::Connection(), False);

    for (int i = 0; i < 3; ++i) {
        const int from = 32768 - 8 - i * 1000;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(ShownPixel(window, x, i * 2 + y),
                          RGB((from + x) & 0xFF, ((from + x) >> 8) & 0xFF, 40 + y))
                    << "copy " << i << " at " << x << "," << y;
    }
    EXPECT_EQ(plat::GetPixel(hMemory, 32767, 1), RGB(0xFF, 0x7F, 41)) << "still in memory";
    EXPECT_EQ(m_endRequests, 0);

    plat::SelectObject(hMemory, hOld);
    plat::DeleteObject(hWide);
    plat::DeleteDC(hMemory);
    plat::ReleaseDC(hWnd, hDC);
}

// ---- Frames of the scene -------------------------------------------------------------------------------

// A background in which every pixel differs from its neighbours and red differs from blue, so that a
// pixel put in the wrong place or in the wrong channel order shows.
HBITMAP MakeBackground(HDC hRef, int width, int height) {
    HBITMAP hBitmap = plat::CreateCompatibleBitmap(hRef, width, height);
    HDC hMemory = plat::CreateCompatibleDC(hRef);
    HGDIOBJ hOld = plat::SelectObject(hMemory, hBitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plat::SetPixel(hMemory, x, y, RGB(x & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF));
    plat::SelectObject(hMemory, hOld);
    plat::DeleteDC(hMemory);
    return hBitmap;
}

uint64_t Fnv(uint64_t hash, COLORREF pixel) {
    return (hash ^ pixel) * 1099511628211ull;
}

const uint64_t kFnvStart = 14695981039346656037ull;

// The desktop picture, once saved and loaded back as the scene does, lives on the X server alone: no copy
// of its pixels stays in memory, reads of it come back from the server (not black), and so does what it
// shows in the window.
TEST_F(X11Side, TheDesktopPictureLivesOnTheServerAloneAndReadsBackFromIt) {
    ChooseDrawing(Drawing::OnTheServer);
    Start();
    Recorder recorder;
    HWND hWnd = ShowOwnWindow(recorder);
    const Window window = x11::WindowId(hWnd);
    HDC hDC = plat::GetDC(hWnd);
    HBITMAP hPattern = MakeBackground(hDC, 64, 32);
    HDC hMemory = plat::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = plat::SelectObject(hMemory, hPattern);
    const std::wstring path = L"zelvosoftware\\quillow\\background.bmp";
    ASSERT_TRUE(plat::SaveBitmapFile(hMemory, 64, 32, path));
    plat::SelectObject(hMemory, hOld);
    plat::DeleteObject(hPattern);

    const HBITMAP hDesktop = plat::LoadBitmapFile(path);
    ASSERT_NE(hDesktop, HBITMAP{});
    plat::DeleteFileW(path);
    EXPECT_FALSE(soft::CurrentGdi().HasPixelsInMemory(hDesktop)) << "on the server alone";
    hOld = plat::SelectObject(hMemory, hDesktop);
    EXPECT_EQ(plat::GetPixel(hMemory, 63, 31), RGB(63, 63 ^ 31, 93)) << "read back from the server";
    plat::DoEvents();
    EXPECT_FALSE(soft::CurrentGdi().HasPixelsInMemory(hDesktop)) << "what was read back is let go";
    plat::BitBlt(hDC, 0, 0, 64, 32, hMemory, 0, 0, SRCCOPY);
    plat::DoEvents();
    XSync(x11::Connection(), False);
    EXPECT_EQ(ShownPixel(window, 10, 20), RGB(10, 10 ^ 20, 60));
    EXPECT_EQ(ShownPixel(window, 63, 0), RGB(63, 63, 0));

    plat::SelectObject(hMemory, hOld);
    plat::DeleteObject(hDesktop);
    plat::DeleteDC(hMemory);
    plat::ReleaseDC(hWnd, hDC);
}

// A memory bitmap's pixels (read back where the server keeps them), hashed as colour references.
uint64_t HashOf(HDC hDC, int width, int height) {
    const soft::SoftSurface* surface = soft::CurrentGdi().SurfaceOf(hDC);
    uint64_t hash = kFnvStart;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            hash = Fnv(hash, surface->At(x, y));
    return hash;
}

// The same scene painted by the sprites' own passes, on a stage of its own over the same background and
// into a window of its own, each sprite put every frame where the scene drew its own.
class PlainPasses {
public:
    PlainPasses(const MonitorScene& scene, const SpriteSheetSet& sheets, cTile& background, int width,
                int height)
        : m_Scene(scene), m_Sheets(sheets), m_Width(width), m_Height(height) {
        m_Stage.CreateAtSize(width, height);
        m_Window.CreateAtSize(width, height);
        background.TileDC(m_Stage.hDC(), width, height);
        m_Stage.RenderBitmap(m_Window.hDC(), 0, 0);
        for (const auto& entry : MonitorSceneProbe(scene).PainterOrder(sheets)) {
            m_Sprites.push_back(std::make_unique<cSprite>());
            m_Sprites.back()->SpriteData(entry.second);
            m_Sprites.back()->Create(nullptr);
        }
    }

    // One frame after the scene's; the hash of its window.
    uint64_t Frame() {
        const auto order = MonitorSceneProbe(m_Scene).PainterOrder(m_Sheets);
        for (size_t i = 0; i < m_Sprites.size(); ++i) {
            m_Sprites[i]->X(order[i].first->DrawnRect().left);
            m_Sprites[i]->Y(order[i].first->DrawnRect().top);
            m_Sprites[i]->Cell(static_cast<int16_t>(order[i].first->Cell()));
        }
        for (auto& s : m_Sprites)
            s->RestoreBackground(m_Stage.hDC());
        for (auto& s : m_Sprites)
            s->StoreBackground(m_Stage.hDC(), s->X(), s->Y());
        for (auto& s : m_Sprites)
            s->TransparentDraw(m_Stage.hDC(), s->X(), s->Y(), s->Cell(), false);
        for (auto& s : m_Sprites)
            s->StageToScreen(m_Window.hDC(), m_Stage.hDC());
        return HashOf(m_Window.hDC(), m_Width, m_Height);
    }

private:
    const MonitorScene& m_Scene;
    const SpriteSheetSet& m_Sheets;
    int m_Width;
    int m_Height;
    cBitmap m_Stage;
    cBitmap m_Window;
    std::vector<std::unique_ptr<cSprite>> m_Sprites;
};

class X11Frames : public X11Side, public ::testing::WithParamInterface<Drawing> {
protected:
    static const int kFrames = 500;
    static const int kEventEvery = 5; // frames between two of the timer's chances to start an event
    static const unsigned kSeed = 5;

    // Runs the seeded scene, drawing its frames through hTarget, and gives a hash of the picture after
    // each frame; notes every event mode that ran. With plainHashes, the plain passes run beside it, their
    // window's hash after each frame there.
    std::vector<uint64_t> RunScene(const SpriteSheetSet& sheets, cTile& background, HDC hTarget,
                                   const std::function<uint64_t()>& picture, std::set<int>& events,
                                   int frames = kFrames, std::vector<uint64_t>* plainHashes = nullptr) {
        plat::FixRandomSequence(kSeed);
        const int width = plat::ScreenWidth(), height = plat::ScreenHeight();
        MonitorScene scene(RECT{0, 0, width, height}, SaverSettings{});
        scene.CreateSprites(sheets, hTarget);
        scene.CreateBackground(background);
        scene.StartValues();
        scene.Paint(hTarget);
        std::unique_ptr<PlainPasses> plain;
        if (plainHashes)
            plain = std::make_unique<PlainPasses>(scene, sheets, background, width, height);
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % kEventEvery == 0) {
                scene.StartRandomEvent();
                events.insert(MonitorSceneProbe(scene).EventMode());
            }
            scene.RunFrame(hTarget);
            hashes.push_back(picture());
            if (plain)
                plainHashes->push_back(plain->Frame());
        }
        return hashes;
    }

    // What the server shows in the window, hashed as colour references.
    uint64_t ShownPicture(Window window) {
        plat::DoEvents();
        XSync(x11::Connection(), False);
        const int width = plat::ScreenWidth(), height = plat::ScreenHeight();
        XImage* image = XGetImage(Peer(), window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        // The test server's pixels: 32 bits of 0x00RRGGBB in this machine's order.
        EXPECT_EQ(image->bits_per_pixel, 32);
        uint64_t hash = kFnvStart;
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < width; ++x)
                hash = Fnv(hash, RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF));
        }
        XDestroyImage(image);
        return hash;
    }

    // The same seeded run of the given frames, drawn once into a memory bitmap (what the software drawing
    // composes for the window) beside the plain passes, and once into the window: after every frame the
    // bitmap holds the plain passes' pixels, and the server shows exactly those, over the whole window.
    void ExpectTheWindowShowsWhatWasComposed(HWND hWnd, int frames = kFrames) {
        HDC hWindowDC = plat::GetDC(hWnd);
        const int width = plat::ScreenWidth(), height = plat::ScreenHeight();
        SpriteSheetSet sheets(SpriteSheetSet::kBaseScale, nullptr);
        cTile background;
        background.Picture(Picture(MakeBackground(hWindowDC, width, height)));

        cBitmap composed;
        ASSERT_TRUE(composed.CreateAtSize(width, height));
        std::set<int> composedEvents;
        std::vector<uint64_t> plain;
        const std::vector<uint64_t> expected = RunScene(
            sheets, background, composed.hDC(), [&] { return HashOf(composed.hDC(), width, height); },
            composedEvents, frames, &plain);
        if (frames == kFrames) {
            EXPECT_EQ(composedEvents, (std::set<int>{1, 2, 3, 4, 5, 6})) << "every kind of event ran";
        }
        ASSERT_EQ(plain.size(), expected.size());
        for (size_t frame = 0; frame < plain.size(); ++frame)
            ASSERT_EQ(expected[frame], plain[frame]) << "the plain passes differ at frame " << frame + 1;

        const Window window = x11::WindowId(hWnd);
        std::set<int> shownEvents;
        const std::vector<uint64_t> shown = RunScene(
            sheets, background, hWindowDC, [&] { return ShownPicture(window); }, shownEvents, frames);
        EXPECT_EQ(shownEvents, composedEvents);
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t frame = 0; frame < shown.size(); ++frame)
            ASSERT_EQ(shown[frame], expected[frame]) << "frame " << frame + 1;
        plat::ReleaseDC(hWnd, hWindowDC);
    }
};

TEST_P(X11Frames, TheWindowShowsWhatTheDrawingComposedFrameAfterFrame) {
    Recorder recorder;
    ExpectTheWindowShowsWhatWasComposed(ShowOwnWindowDrawing(GetParam(), recorder));
}

INSTANTIATE_TEST_SUITE_P(EveryDrawing, X11Frames, kEveryDrawing, DrawingName);

// The frame painter over a scene in which nothing moves: once the first frame is shown, the frames and
// their waits make no request of the server at all.
TEST_P(X11Frames, AStillSceneSendsNothingAfterTheFirstFrame) {
    Recorder recorder;
    HWND hWnd = ShowOwnWindowDrawing(GetParam(), recorder);
    HDC hWindowDC = plat::GetDC(hWnd);
    SpriteSheetSet sheets(SpriteSheetSet::kBaseScale, nullptr);
    cBitmap stage;
    ASSERT_TRUE(stage.CreateAtSize(plat::ScreenWidth(), plat::ScreenHeight()));
    plat::BitBlt(stage.hDC(), 0, 0, plat::ScreenWidth(), plat::ScreenHeight(), nullptr, 0, 0, WHITENESS);
    cSprite logo;
    logo.SpriteData(sheets.Sheet(SpriteSheetSet::Logo));
    logo.Create(hWindowDC);
    logo.Cell(1);
    logo.X(30);
    logo.Y(40);
    FramePainter painter;
    const std::vector<cSprite*> sprites = {&logo};
    LONG scratchWidth = 0, scratchHeight = 0;
    FramePainter::ScratchSizeFor(sprites, scratchWidth, scratchHeight);
    ASSERT_TRUE(painter.Start(BackgroundView(&stage, 0, 0), stage.Width(), stage.Height(), scratchWidth,
                              scratchHeight));
    const auto frame = [&] {
        const int32_t start = static_cast<int32_t>(plat::GetTickCount());
        painter.PaintFrame(sprites, hWindowDC);
        plat::DoEvents();
        WaitUntilTick(TickAfter(start, 10));
    };
    frame();
    ASSERT_GT(x11::PresentedRectangles(hWnd), 0u) << "the first frame shows the logo";
    XSync(x11::Connection(), False);
    const unsigned long nextRequest = NextRequest(x11::Connection());
    const unsigned long presented = x11::PresentedRectangles(hWnd);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(NextRequest(x11::Connection()), nextRequest) << "requests were made";
    EXPECT_EQ(x11::PresentedRectangles(hWnd), presented);
    plat::ReleaseDC(hWnd, hWindowDC);
}

// A window of someone else changes under the running saver. News that changes the area (its size or its
// place) reaches the window's owner once, and the area and the monitors are then the new ones; once the
// owner asks for the new size, frames go on over the whole window. News that changes nothing is no news.
struct AreaChange {
    const char* name;
    RECT to; // root coordinates; the window starts as kFrom
};

TEST_P(X11Frames, ANewAreaIsReportedOnceAndFramesGoOnOverAllOfIt) {
    const RECT kFrom = {40, 30, 140, 110};
    const AreaChange changes[] = {
        {"larger", RECT{40, 30, 300, 220}},
        {"smaller", RECT{40, 30, 100, 80}},
        {"moved", RECT{10, 20, 110, 100}},
        {"as it was", kFrom},
    };
    ChooseDrawing(GetParam());
    for (const AreaChange& change : changes) {
        SCOPED_TRACE(change.name);
        const RECT& to = change.to;
        const Window foreign = StartOnWindowOfSomeoneElse(kFrom);
        Recorder recorder;
        HWND hWnd = plat::CreateSaverWindow(&recorder, L"Quillow test");
        plat::ShowWindow(hWnd);
        ExpectDrawing(hWnd, GetParam());
        // The saver listens from here on.
        XSync(x11::Connection(), False);

        XMoveResizeWindow(Peer(), foreign, to.left, to.top, static_cast<unsigned>(to.right - to.left),
                          static_cast<unsigned>(to.bottom - to.top));
        // The notice itself, also when nothing changed.
        XEvent configured = {};
        configured.type = ConfigureNotify;
        configured.xconfigure.window = foreign;
        configured.xconfigure.width = to.right - to.left;
        configured.xconfigure.height = to.bottom - to.top;
        Send(foreign, configured, StructureNotifyMask);
        XSync(x11::Connection(), False);
        plat::DoEvents();

        const bool changed = std::memcmp(&to, &kFrom, sizeof to) != 0;
        EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "display"), changed ? 1 : 0);
        const RECT screen = plat::VirtualScreenRect();
        EXPECT_EQ(std::memcmp(&screen, &to, sizeof to), 0)
            << screen.left << "," << screen.top << " " << screen.right << "," << screen.bottom;
        const std::vector<plat::MonitorInfo> monitors = plat::Monitors();
        ASSERT_EQ(monitors.size(), 1u);
        EXPECT_EQ(std::memcmp(&monitors[0].rect, &to, sizeof to), 0);
        ASSERT_TRUE(plat::SetWindowPos(hWnd, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                                       SWP_NOZORDER | SWP_NOACTIVATE));
        ExpectTheWindowShowsWhatWasComposed(hWnd, 60);

        plat::DestroyWindow(hWnd);
        lnx::Stop();
        XDestroyWindow(Peer(), foreign);
        XSync(Peer(), False);
    }
}

// ---- Desktop picture and monitors ---------------------------------------------------------------------

TEST_F(X11Side, TheDesktopPictureIsWhatTheRootWindowShowedBeforeTheSaverWindowAppeared) {
    const Window root = DefaultRootWindow(Peer());
    XColor color = {};
    color.red = 0x1200;
    color.green = 0x8800;
    color.blue = 0xCC00;
    XAllocColor(Peer(), DefaultColormap(Peer(), DefaultScreen(Peer())), &color);
    XSetWindowBackground(Peer(), root, color.pixel);
    XClearWindow(Peer(), root);
    XSync(Peer(), False);

    Start();
    Recorder recorder;
    HWND hWnd = plat::CreateSaverWindow(&recorder, L"Quillow test");
    HWND hDesktop = plat::GetDesktopWindow();
    HDC hScreen = plat::GetDC(hDesktop);
    EXPECT_EQ(plat::GetPixel(hScreen, 5, 5), RGB(0x12, 0x88, 0xCC));
    EXPECT_EQ(plat::GetPixel(hScreen, 319, 239), RGB(0x12, 0x88, 0xCC));
    plat::ReleaseDC(hDesktop, hScreen);
    plat::DestroyWindow(hWnd);
}

// Under XScreenSaver the desktop picture comes from the daemon's helper, which may take seconds; a
// termination signal that comes meanwhile (the user is back) ends the saver at once, from the wait, not at
// the first event pump after the set-up.
TEST_F(X11Side, ATerminationSignalWhileTheDesktopPictureIsTakenEndsTheSaverAtOnce) {
    lnx::CatchEndSignals();
    const std::string daemonWindow = std::to_string(DefaultRootWindow(Peer()));
    ::setenv("XSCREENSAVER_WINDOW", daemonWindow.c_str(), 1);
    x11::Options options;
    options.target = x11::Options::Target::Root;
    Start(options);
    ::unsetenv("XSCREENSAVER_WINDOW");
    std::raise(SIGTERM);

    HWND hDesktop = plat::GetDesktopWindow();
    HDC hScreen = plat::GetDC(hDesktop);
    plat::GetPixel(hScreen, 0, 0);
    plat::ReleaseDC(hDesktop, hScreen);

    EXPECT_EQ(m_endRequests, 1);
    plat::DoEvents();
    EXPECT_EQ(m_endRequests, 1) << "one signal, one request";
}

TEST_F(X11Side, MonitorsAreThoseOfTheScreenCutToTheDrawingArea) {
    Start();
    const RECT screen = plat::VirtualScreenRect();
    EXPECT_EQ(screen.left, 0);
    EXPECT_EQ(screen.top, 0);
    EXPECT_EQ(screen.right, 320);
    EXPECT_EQ(screen.bottom, 240);
    std::vector<plat::MonitorInfo> monitors = plat::Monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].rect.right, 320);
    EXPECT_EQ(monitors[0].dpi, 96u);
    lnx::Stop();

    const Window foreign = XCreateSimpleWindow(Peer(), DefaultRootWindow(Peer()), 40, 30, 100, 80, 0, 0, 0);
    XSync(Peer(), False);
    x11::Options options;
    options.target = x11::Options::Target::WindowId;
    options.windowId = foreign;
    Start(options);
    monitors = plat::Monitors();
    ASSERT_EQ(monitors.size(), 1u);
    const RECT& r = monitors[0].rect;
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 140);
    EXPECT_EQ(r.bottom, 110);
    lnx::Stop();
    XDestroyWindow(Peer(), foreign);
}

} // namespace
