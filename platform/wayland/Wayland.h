// Control of the Wayland display system, for the Linux entry point and the tests: the connection's start.
// Its end, and what happens when the saver is asked from outside to end, are the same on every display
// system (platform/linux/Linux.h).
#pragma once

#include "platform/Drawing.h"

#include <cstddef>
#include <string>

namespace wayland {

struct Options {
    std::string displayName; // empty: $WAYLAND_DISPLAY
    // One scene across every output: the window's parts are the outputs' logical rectangles at the main
    // output's scale. Otherwise each output's part is drawn at its own scale.
    bool span = false;
};

// Connects to the compositor and makes Wayland the running display system (lnx::Stop ends it). False, with
// the reason, when there is no compositor or it offers too little.
bool Start(const Options& options, std::string& error);

// For tests.
bool UsesLayerShell();      // the surfaces are layer-shell surfaces (else full-screen toplevels)
bool ShowsDesktopPicture(); // the desktop under the scene is a picture (else the live desktop shows through)
size_t WindowImages(HWND hWnd); // the pictures of the window's pixels in shared memory

} // namespace wayland
