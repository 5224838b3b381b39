#include "SimWorld.h"

#include <filesystem>
#include <memory>

namespace sim {

namespace {

const int kDefaultScreenWidth = 64;
const int kDefaultScreenHeight = 48;

std::unique_ptr<SimWorld>& Current() {
    static std::unique_ptr<SimWorld> world;
    return world;
}

} // namespace

SimWorld& SimWorld::Get() {
    if (!Current())
        Reset(kDefaultScreenWidth, kDefaultScreenHeight);
    return *Current();
}

void SimWorld::Reset(int screenWidth, int screenHeight) {
    // A screen needs at least one pixel; anything less is a mistake of the test, read as one pixel.
    const int width = screenWidth > 0 ? screenWidth : 1;
    const int height = screenHeight > 0 ? screenHeight : 1;
    Current().reset();
    Current().reset(new SimWorld(width, height));
}

uintptr_t SimWorld::NewHandle() {
    // Multiples of four from 0x10000 up, like the system's; far below 2^31, so a handle survives the trip
    // through a 32-bit command-line number.
    static uintptr_t next = 0x10000;
    next += 4;
    return next;
}

ProcessEnd SimWorld::StateAtEnd(UINT code) const {
    ProcessEnd end;
    end.code = code;
    end.tick = clock.Tick();
    end.cursorCounter = system.CursorCounter();
    end.screenSaverRunning = system.screenSaverRunning;
    for (HWND hWnd : windows.Taskbars())
        if (!windows.IsVisible(hWnd))
            end.hiddenTaskbars.push_back(hWnd);
    end.topmostWindows = windows.TopmostProgramWindows();
    for (const std::string& path : system.WrittenFiles()) {
        std::error_code error;
        if (std::filesystem::exists(path, error))
            end.filesLeft.push_back(path);
    }
    end.liveGdiObjects = gdi.LiveObjects();
    end.borrowedDCs = gdi.BorrowedDCs();
    return end;
}

SimWorld::SimWorld(int screenWidth, int screenHeight)
    : windows(screenWidth, screenHeight), events(clock, windows), gdi(windows, NewHandle) {}

} // namespace sim
