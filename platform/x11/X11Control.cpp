// The x11:: control calls: forwarded to the world, or answered for no window when it is not started.
#include "X11.h"

#include "X11Signals.h"
#include "X11World.h"

namespace x11 {

bool Start(const Options& options, std::string& error) {
    return X11World::Start(options, error);
}

void Stop() {
    X11World::Stop();
}

bool Started() {
    return X11World::Current() != nullptr;
}

// Goes to Get() without the test of Current() that the queries below make, so call it once Start
// has succeeded.
void OnEndRequest(std::function<void()> handler) {
    X11World::Get().OnEndRequest(std::move(handler));
}

void CatchEndSignals() {
    X11Signals::Install();
}

Display* Connection() {
    return X11World::Current() ? X11World::Current()->Connection() : nullptr;
}

// Two cases give 0: nothing is started, or WindowOf finds no window for the handle. Testing
// Current() first lets a caller ask while there is no world.
Window WindowId(HWND hWnd) {
    const X11Window* window = X11World::Current() ? X11World::Current()->WindowOf(hWnd) : nullptr;
    return window ? window->Id() : 0;
}

bool UsesSharedMemory(HWND hWnd) {
    const X11Window* window = X11World::Current() ? X11World::Current()->WindowOf(hWnd) : nullptr;
    return window && window->UsesSharedMemory();
}

bool DrawsOnServer(HWND hWnd) {
    const X11Window* window = X11World::Current() ? X11World::Current()->WindowOf(hWnd) : nullptr;
    return window && window->DrawsOnServer();
}

unsigned long PresentedRectangles(HWND hWnd) {
    const X11Window* window = X11World::Current() ? X11World::Current()->WindowOf(hWnd) : nullptr;
    return window ? window->PutCount() : 0;
}

// The seed alone would not last: plat::Randomize seeds this generator from the clock again unless
// randomFixed is set. Rnd draws from the same generator, so one seed repeats one sequence.
void FixRandomSequence(unsigned seed) {
    X11World::Get().random.seed(seed);
    X11World::Get().randomFixed = true;
}

} // namespace x11
