// Everything the simulated system knows, in one place, so that sim::Reset can give each test a fresh world.
#pragma once

#include "SimClock.h"
#include "SimEvents.h"
#include "SimRegistry.h"
#include "SimSystem.h"
#include "SimWindows.h"
#include "platform/soft/SoftGdi.h"

#include <cstdint>

namespace sim {

class SimWorld {
public:
    // The world of the process, made with the default screen at first use.
    static SimWorld& Get();
    // Drops the world with everything in it and makes a new one.
    static void Reset(int screenWidth, int screenHeight);
    // A handle number never given out before in this process: stale handles cannot alias new objects.
    static uintptr_t NewHandle();

    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // What the process leaves behind if it ends now with the code.
    ProcessEnd StateAtEnd(UINT code) const;

    // The primary monitor's size, as the system reports the screen's.
    int ScreenWidth() const { return windows.Primary().rect.right - windows.Primary().rect.left; }
    int ScreenHeight() const { return windows.Primary().rect.bottom - windows.Primary().rect.top; }

    // Declared in the order they are built: each may lean on the ones above it.
    SimClock clock;
    SimSystem system;
    SimRegistry registry;
    SimWindows windows;
    SimEvents events;
    soft::SoftGdi gdi;

private:
    SimWorld(int screenWidth, int screenHeight);
};

} // namespace sim
