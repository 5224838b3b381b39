#include "SimClock.h"

#include <cmath>

namespace sim {

namespace {

const double kSecondsPerDay = 86400.0;

double WithinDay(double seconds) {
    const double day = std::fmod(seconds, kSecondsPerDay);
    return day < 0 ? day + kSecondsPerDay : day;
}

// SplitMix64: small, fast and the same on every compiler, so a seed gives the same scene everywhere.
uint64_t Mix(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

double SimClock::TimeOfDaySeconds() const {
    // A signed distance: a test may set the counter back, or past its wrap.
    const int32_t elapsed = static_cast<int32_t>(m_tick - m_timeOfDayTick);
    return WithinDay(m_timeOfDay + elapsed / 1000.0);
}

void SimClock::SetTimeOfDay(double seconds) {
    m_timeOfDay = WithinDay(seconds);
    m_timeOfDayTick = m_tick;
}

double SimClock::Next() {
    if (m_next >= 0) {
        const double value = m_next;
        m_next = -1;
        return value;
    }
    return static_cast<double>(Mix(m_state) >> 11) * (1.0 / 9007199254740992.0);
}

void SimClock::SeedFromClock() {
    if (m_fixed)
        return;
    m_state = Mix(m_state) ^ m_tick;
}

} // namespace sim
