#include "scene/FrameTrace.h"

#include "platform/Drawing.h"

#include <chrono>
#include <cstdlib>

FrameTrace::FrameTrace() {
    const char* path = std::getenv("QUILLOW_FRAME_TRACE");
    if (path && *path)
        m_file = std::fopen(path, "w");
    if (m_file)
        std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
}

FrameTrace::~FrameTrace() {
    if (m_file)
        std::fclose(m_file);
}

void FrameTrace::FrameStarted() {
    ++m_frame;
    if (!m_file)
        return;
    using namespace std::chrono;
    const long long wall = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const long long steady = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    const unsigned long long calls = plat::BitBltCount();
    std::fprintf(m_file, "%ld %lld %lld %llu\n", m_frame, wall, steady, calls);
    // The saver ends with the process, without unwinding, so the lines go to disk once a second: often
    // enough to lose little at the end, rarely enough not to weigh on what is measured.
    if (m_frame % 20 == 0)
        std::fflush(m_file);
}
