// A fixed seed for the scene's random numbers, so that two runs of one build draw the same frames: the
// benchmarks set the environment variable QUILLOW_SEED to a whole number from 0 to 4294967295. Read once,
// where the program starts; without it (or with anything but such a number) every run draws anew.
#pragma once

#include <cstdint>

namespace RandomSeed {

// The seed a text gives: decimal digits only (no sign, no blank), at most 4294967295. False for anything
// else, the empty text and none at all included.
bool Read(const char* text, uint32_t& seed);
// Fixes the platform's random sequence with the seed QUILLOW_SEED gives; without one, nothing.
void FixFromEnvironment();

} // namespace RandomSeed
