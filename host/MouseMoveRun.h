// The run of mouse movements that ends the saver: a jolt of the desk moves the mouse once or twice, a hand
// that wants the desktop back moves it on and on.
#pragma once

#include <cstdint>

// Counts one movement that passed the saver window's filter, at a time of day in seconds. True when it is the
// fifth of its run; a run lapses when a movement comes more than two seconds after the run's first, and the
// movement after that starts a new one.
bool CountMoveOfRun(int32_t& moveCount, int32_t& moveStartTime, double timeOfDaySeconds);
