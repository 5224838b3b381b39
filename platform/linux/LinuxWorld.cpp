/*
 * Keeps the running world in s_current, where Install puts it and Get finds it until Stop destroys
 * it. Cursor and window calls update the shared state here, then leave the display's part to the
 * derived class's virtual methods.
 */
#include "LinuxWorld.h"

#include "LinuxClock.h"

#include "platform/ProcessFilesTime.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace lnx {

std::unique_ptr<LinuxWorld> LinuxWorld::s_current;

LinuxWorld& LinuxWorld::Get() {
    if (!s_current) {
        std::fputs("quillow: the display was used before it was opened\n", stderr);
        std::abort();
    }
    return *s_current;
}

void LinuxWorld::Install(std::unique_ptr<LinuxWorld> world) {
    // The old world is destroyed before its successor becomes current, so its destructor never
    // finds the new one in s_current.
    Stop();
    s_current = std::move(world);
}

void LinuxWorld::Stop() {
    s_current.reset();
}

uintptr_t LinuxWorld::NewHandle() {
    static uintptr_t next = 0x10000;
    next += 4;
    return next;
}

LinuxWorld::LinuxWorld(LinuxFiles files)
    : m_gdi(*this, NewHandle), m_files(std::move(files)), m_random(LinuxClock::Now()) {}

LinuxWorld::~LinuxWorld() = default;

double LinuxWorld::Rnd() {
    // 24 random bits: uniform in [0, 1), never 1.
    return static_cast<double>(m_random() >> 8) / 16777216.0;
}

void LinuxWorld::Randomize() {
    if (m_randomFixed)
        return;
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    m_random.seed(static_cast<uint32_t>(now.tv_nsec ^ now.tv_sec));
}

void LinuxWorld::FixRandomSequence(uint32_t seed) {
    m_random.seed(seed);
    m_randomFixed = true;
}

int LinuxWorld::ShowCursor(BOOL show) {
    m_cursorCounter += show ? 1 : -1;
    // Hides add up: after two (-2), one show gives -1 and the cursor stays hidden.
    SetCursorHidden(CursorHidden());
    return m_cursorCounter;
}

void LinuxWorld::DestroyWindow(HWND hWnd) {
    m_timers.KillAll(hWnd);
    DestroySaverWindow(hWnd);
}

void LinuxWorld::FireDueTimers() {
    // Each owner is looked up just before its call, since an earlier OnTimer may have destroyed
    // the window.
    for (const soft::SoftTimers::Due& due : m_timers.TakeDue(LinuxClock::Now()))
        if (plat::WindowEvents* events = EventsOf(due.window))
            events->OnTimer(due.id);
}

void LinuxWorld::RequestEnd() {
    if (m_ending)
        return;
    m_ending = true;
    if (m_endHandler)
        m_endHandler();
    else
        plat::ExitProcess(0);
    // Once the handler has returned, a later request runs it again.
    m_ending = false;
}

} // namespace lnx
