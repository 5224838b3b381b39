// Rounding of the scene's positions and steps.
#pragma once

#include "platform/Drawing.h"

#include <cmath>

// Nearest whole number, halves to the even neighbour (the default rounding mode).
inline LONG RoundEven(double value) {
    return static_cast<LONG>(std::nearbyint(value));
}
