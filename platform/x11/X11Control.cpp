// The x11:: control calls: the start of the X11 display system, and what the tests look at, answered for
// no window when the running world is not this one.
#include "X11.h"

#include "X11World.h"

namespace x11 {

namespace {

const X11Window* WindowOf(HWND hWnd) {
    const X11World* world = X11World::Current();
    return world ? world->WindowOf(hWnd) : nullptr;
}

} // namespace

bool Start(const Options& options, std::string& error) {
    return X11World::Start(options, error);
}

Display* Connection() {
    return X11World::Current() ? X11World::Current()->Connection() : nullptr;
}

Window WindowId(HWND hWnd) {
    const X11Window* window = WindowOf(hWnd);
    return window ? window->Id() : 0;
}

bool UsesSharedMemory(HWND hWnd) {
    const X11Window* window = WindowOf(hWnd);
    return window && window->UsesSharedMemory();
}

bool DrawsOnServer(HWND hWnd) {
    const X11Window* window = WindowOf(hWnd);
    return window && window->DrawsOnServer();
}

unsigned long PresentedRectangles(HWND hWnd) {
    const X11Window* window = WindowOf(hWnd);
    return window ? window->PutCount() : 0;
}

} // namespace x11
