// An optional record of when each frame started, for measuring the pacing of a live run. Off unless the
// environment variable QUILLOW_FRAME_TRACE names a file; then every frame appends one line to it:
// "<frame number> <wall-clock microseconds since 1970> <steady microseconds>", written out once a second.
#pragma once

#include <cstdio>

class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    void FrameStarted();

private:
    std::FILE* m_file = nullptr;
    long m_frame = 0;
};
