// A pointer for the end-to-end tests, on the compositor's virtual pointers (zwlr_virtual_pointer_v1):
// headless compositors have no input devices, and their own commands move a cursor that reaches no client.
//
//   quillow-virtual-pointer STEP...
//     wait MS      waits (the device is new: clients take a moment to take its pointer)
//     move DX DY   moves the pointer by DX, DY logical pixels
//     to X Y       moves the pointer to X, Y of the whole layout's bounding box (W x H, given with extent)
//     extent W H   the size the next positions count in
//     click        presses and lets go of the left button
//
// Exit code 0 when every step was sent and the compositor took them, 1 otherwise.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

const uint32_t kLeftButton = 0x110; // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

uint32_t Now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

int Fail(const char* why) {
    std::fprintf(stderr, "quillow-virtual-pointer: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Fail("no Wayland compositor");
    Globals globals;
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager)
        return Fail("the compositor offers no zwlr_virtual_pointer_manager_v1");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    long width = 0;
    long height = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        long a = 0;
        long b = 0;
        if (step == "wait" && i + 1 < argc && Number(argv[i + 1], a)) {
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(a));
            i += 1;
        } else if (step == "move" && i + 2 < argc && Number(argv[i + 1], a) && Number(argv[i + 2], b)) {
            zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_int(int(a)),
                                           wl_fixed_from_int(int(b)));
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 2;
        } else if (step == "extent" && i + 2 < argc && Number(argv[i + 1], width) &&
                   Number(argv[i + 2], height)) {
            i += 2;
        } else if (step == "to" && i + 2 < argc && Number(argv[i + 1], a) && Number(argv[i + 2], b) &&
                   width > 0 && height > 0) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), uint32_t(a), uint32_t(b), uint32_t(width),
                                                    uint32_t(height));
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 2;
        } else if (step == "click") {
            zwlr_virtual_pointer_v1_button(pointer, Now(), kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, Now(), kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            return Fail(("not a step: " + step).c_str());
        }
        if (wl_display_roundtrip(display) < 0)
            return Fail("the compositor closed the connection");
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    const bool ok = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return ok ? 0 : 1;
}
