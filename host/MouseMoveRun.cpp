#include "host/MouseMoveRun.h"

#include "host/NumberText.h"

namespace {

constexpr double kSecondsPerDay = 86400;

} // namespace

bool CountMoveOfRun(int32_t& moveCount, int32_t& moveStartTime, double timeOfDaySeconds) {
    moveCount += 1;
    if (moveCount == 5) {
        return true;
    }
    if (moveStartTime == 0) {
        moveStartTime = NumberText::RoundToInt32(timeOfDaySeconds);
        return false;
    }
    double elapsed = timeOfDaySeconds - moveStartTime;
    // The clock is the time of day. A start more than half a day ahead lies before the last midnight, so the
    // run is measured across it instead of never expiring.
    if (elapsed < -kSecondsPerDay / 2) {
        elapsed += kSecondsPerDay;
    }
    if (elapsed > 2) {
        moveStartTime = 0;
        moveCount = 0;
    }
    return false;
}
