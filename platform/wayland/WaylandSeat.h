// One seat of the compositor: its keyboard, pointer and touch, taken and let go as the seat gains and loses
// them. It tells its owner of every key and button pressed, every touch and every place the pointer moves
// to over a surface, and hides the cursor over every surface the owner asks it to. Owns the seat and its
// devices.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>

namespace wayland {

class WaylandSeat {
public:
    struct Input {
        std::function<void()> key;    // a key went down
        std::function<void()> button; // a pointer button went down, or a touch began
        // The pointer entered the surface, or moved over it, to (x, y) in its logical coordinates.
        std::function<void(wl_surface* surface, double x, double y)> moved;
        // Whether the cursor is hidden over the surface.
        std::function<bool(wl_surface* surface)> hidesCursor;
    };

    WaylandSeat(uint32_t globalName, wl_seat* seat, uint32_t version, Input input);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    uint32_t GlobalName() const { return m_globalName; }
    // Sets the cursor again over the surface the pointer is on (after the owner's choice changed).
    void RefreshCursor();

private:
    void Release(wl_keyboard*& keyboard);
    void Release(wl_pointer*& pointer);
    void Release(wl_touch*& touch);

    static void OnCapabilities(void* data, wl_seat*, uint32_t capabilities);
    static void OnName(void*, wl_seat*, const char*) {}
    static void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t);
    static void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state);
    static void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
    static void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y);
    static void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface);
    static void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state);
    static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void OnFrame(void*, wl_pointer*) {}
    static void OnAxisSource(void*, wl_pointer*, uint32_t) {}
    static void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
    static void OnTouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
                            wl_fixed_t);
    static void OnTouchUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
    static void OnTouchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
    static void OnTouchFrame(void*, wl_touch*) {}
    static void OnTouchCancel(void*, wl_touch*) {}
    static void OnTouchShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
    static void OnTouchOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}

    uint32_t m_globalName;
    wl_seat* m_seat;
    uint32_t m_version;
    Input m_input;
    wl_keyboard* m_keyboard = nullptr;
    wl_pointer* m_pointer = nullptr;
    wl_touch* m_touch = nullptr;
    wl_surface* m_pointerSurface = nullptr; // the surface the pointer is on, if any
    uint32_t m_enterSerial = 0;
};

} // namespace wayland
