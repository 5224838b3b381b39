// Virtual time and random numbers: the millisecond tick counter, the time of day that runs with it, and a
// deterministic uniform generator. Time moves only when the program waits or a test sets it.
#pragma once

#include "PlatformTypes.h"

#include <cstdint>

namespace sim {

class SimClock {
public:
    static constexpr DWORD kStartTick = 1000;
    static constexpr double kStartTimeOfDay = 12 * 3600.0;

    DWORD Tick() const { return m_tick; }
    void SetTick(DWORD tick) { m_tick = tick; } // the time of day moves with it
    void Advance(DWORD milliseconds) { m_tick += milliseconds; }
    double TimeOfDaySeconds() const;
    void SetTimeOfDay(double seconds);

    void Seed(uint32_t seed) {
        m_state = seed;
        m_next = -1;
    }
    double Next(); // uniform in [0, 1), or the value set by SetNext
    // The next call of Next returns this value (in [0, 1)) once; the sequence then goes on where it was.
    void SetNext(double value) { m_next = value; }
    // Reseeds from the clock, mixing in the present state, so that two reseeds in one millisecond do not
    // start the same sequence again; nothing once the sequence is fixed.
    void SeedFromClock();
    // Seeds the sequence and keeps SeedFromClock from seeding it again.
    void FixSequence(uint32_t seed) {
        Seed(seed);
        m_fixed = true;
    }

private:
    DWORD m_tick = kStartTick;
    DWORD m_timeOfDayTick = kStartTick; // the tick at which m_timeOfDay held
    double m_timeOfDay = kStartTimeOfDay;
    uint64_t m_state = 1;
    double m_next = -1; // below 0: none set
    bool m_fixed = false;
};

} // namespace sim
