/*
 * Steps a pop-up's cell up to 5 and back to 1, on state that the caller keeps between frames.
 */
#include "scene/PopUpStep.h"

bool PlayPopUpStep(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising) {
    bool backAtRest = false;
    if (count > 3 && cell <= 3) {
        cell = static_cast<int16_t>(rising ? cell + 1 : cell - 1);
        if (cell <= 1) {
            rising = true;
            if (cell == 1)
                backAtRest = true;
        }
        // With the increment below, the count leaves here as 2, so the next change comes three
        // calls later.
        count = 1;
    } else if (count > 10 && cell > 3) {
        cell = static_cast<int16_t>(rising ? cell + 1 : cell - 1);
        if (cell >= 5)
            rising = false;
        count = 1;
    }
    sprite.Cell(cell);
    count = static_cast<int16_t>(count + 1);
    return backAtRest;
}
