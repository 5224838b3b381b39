// Where a drifting clover comes back once it has left the scene, along one axis: moving towards the start
// (left or up) and wholly past it, it enters again just beyond the far edge; moving the other way (or
// standing) and past the far edge, it enters again just before the start.
#pragma once

#include "platform/Drawing.h"

// position: the clover's left (top) after its step; direction: its step; size: its width (height);
// extent: the scene's width (height).
inline LONG WrapAround(LONG position, LONG direction, LONG size, LONG extent) {
    if (direction < 0 && position < -size)
        return extent + size;
    if (direction >= 0 && position > extent)
        return -size;
    return position;
}
