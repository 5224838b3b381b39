// The wayland:: control calls: forwarded to the world, or answered for no window when it is not started.
#include "Wayland.h"

#include "WaylandWorld.h"

namespace wayland {

bool Start(const Options& options, std::string& error) {
    return WaylandWorld::Start(options, error);
}

bool UsesLayerShell() {
    const WaylandWorld* world = WaylandWorld::Current();
    return world && world->UsesLayerShell();
}

bool ShowsDesktopPicture() {
    const WaylandWorld* world = WaylandWorld::Current();
    return world && !world->Transparent();
}

size_t WindowImages(HWND hWnd) {
    const WaylandWorld* world = WaylandWorld::Current();
    const WaylandWindow* window = world ? world->WindowOf(hWnd) : nullptr;
    return window ? window->ImageCount() : 0;
}

} // namespace wayland
