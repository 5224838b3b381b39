// One frame of a pop-up figure: it rises from its resting cell through cells 2 and 3 (every third frame) to 4
// and 5 (every tenth), then sinks back the same way.
#pragma once

#include "engine/cSprite.h"

#include <cstdint>

// Plays one step: moves the cell on where its count has run out, shows it on the sprite and counts the frame.
// True when the figure is back in its resting cell, which ends the event.
bool PlayPopUpStep(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising);
