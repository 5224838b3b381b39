// Paces the frames: waits until the tick counter reaches a target while the window's events keep being
// handled. It blocks between events instead of spinning, so a saver that runs for hours costs next to no
// processor time.
#pragma once

#include <cstdint>

// Returns once GetTickCount has reached target. Ticks are compared by their signed 32-bit difference, so
// the counter's wrap-around after 49.7 days is harmless.
void WaitUntilTick(const int32_t& target);

// The tick that lies ms milliseconds after start, wrapping like the counter itself.
int32_t TickAfter(int32_t start, int32_t ms);
