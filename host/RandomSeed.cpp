/*
 * Parses a decimal seed strictly and hands it to the platform's random sequence.
 */
#include "host/RandomSeed.h"

#include "platform/ProcessFilesTime.h"

#include <cstdlib>

namespace RandomSeed {

bool Read(const char* text, uint32_t& seed) {
    if (!text || !*text)
        return false;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Tested after every digit: value is at most 4294967295 before each multiplication, so 64
        // bits cannot overflow.
        if (value > UINT32_MAX)
            return false;
    }
    seed = static_cast<uint32_t>(value);
    return true;
}

void FixFromEnvironment() {
    uint32_t seed = 0;
    if (Read(std::getenv("QUILLOW_SEED"), seed))
        plat::FixRandomSequence(seed);
}

} // namespace RandomSeed
