// An optional record of when each frame started, for measuring the pacing and the drawing work of a live
// run. Off unless the environment variable QUILLOW_FRAME_TRACE names a file; then every frame appends one
// line to it: "<frame number> <wall-clock microseconds since 1970> <steady microseconds> <BitBlt calls so
// far>", written out once a second. The calls between two lines are those of one frame (and of whatever
// repainting the events between them asked for).
#pragma once

#include <cstdio>

class FrameTrace {
public:
    FrameTrace();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    void FrameStarted();
    // Frames started so far, counted whether the trace is written or not.
    long Frames() const { return m_frame; }

private:
    std::FILE* m_file = nullptr;
    long m_frame = 0;
};
