/*
 * Follows the seat's capabilities, taking and releasing devices to match, and turns their events
 * into calls to the owner. Entering a surface stores that surface and its serial, which later
 * motion and cursor changes rely on; leaving it or losing the pointer forgets the surface. Each
 * callback may be empty and is tested before it is called. The listeners hold this object's
 * address, so it must not move while its devices live.
 */
#include "WaylandSeat.h"

#include <unistd.h>

namespace wayland {

// No device is asked for here: they are taken when the capabilities event arrives.
WaylandSeat::WaylandSeat(uint32_t globalName, wl_seat* seat, uint32_t version, Input input)
    : m_globalName(globalName), m_seat(seat), m_version(version), m_input(std::move(input)) {
    static const wl_seat_listener listener = {OnCapabilities, OnName};
    wl_seat_add_listener(m_seat, &listener, this);
}

WaylandSeat::~WaylandSeat() {
    // The devices go before the seat they came from; Release does nothing for one that was never
    // taken.
    Release(m_keyboard);
    Release(m_pointer);
    Release(m_touch);
    if (m_version >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(m_seat);
    else
        wl_seat_destroy(m_seat);
}

void WaylandSeat::Release(wl_keyboard*& keyboard) {
    if (!keyboard)
        return;
    // Devices inherit the seat's version, so m_version decides for them too. Below it there is no
    // release request, and only this side's object can be destroyed.
    if (m_version >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
    keyboard = nullptr;
}

void WaylandSeat::Release(wl_pointer*& pointer) {
    if (!pointer)
        return;
    if (m_version >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer);
    else
        wl_pointer_destroy(pointer);
    pointer = nullptr;
    // No leave follows once the pointer is gone; a surface kept here would be taken for the one
    // under the next pointer.
    m_pointerSurface = nullptr;
}

void WaylandSeat::Release(wl_touch*& touch) {
    if (!touch)
        return;
    if (m_version >= WL_TOUCH_RELEASE_SINCE_VERSION)
        wl_touch_release(touch);
    else
        wl_touch_destroy(touch);
    touch = nullptr;
}

void WaylandSeat::RefreshCursor() {
    // A null surface hides the cursor, and the compositor accepts the request only with the serial
    // of the latest enter. When hidesCursor answers no, nothing is sent.
    if (m_pointer && m_pointerSurface && m_input.hidesCursor && m_input.hidesCursor(m_pointerSurface))
        wl_pointer_set_cursor(m_pointer, m_enterSerial, nullptr, 0, 0);
}

void WaylandSeat::OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* self = static_cast<WaylandSeat*>(data);
    // The event tells the whole set each time, not the difference. Going from pointer and keyboard
    // (1 + 2 = 3) to keyboard alone (2) releases the pointer and leaves the keyboard as it is,
    // since a device already held is not taken twice.
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool touch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
    if (keyboard && !self->m_keyboard) {
        static const wl_keyboard_listener listener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                      OnKey,    OnModifiers,     OnRepeatInfo};
        self->m_keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->m_keyboard, &listener, self);
    } else if (!keyboard) {
        self->Release(self->m_keyboard);
    }
    if (pointer && !self->m_pointer) {
        // The functions stand in the order of the protocol's events, which libwayland calls by
        // position; even those that do nothing must fill their slots.
        static const wl_pointer_listener listener = {OnPointerEnter, OnPointerLeave, OnMotion,     OnButton,
                                                     OnAxis,         OnFrame,        OnAxisSource, OnAxisStop,
                                                     OnAxisDiscrete, OnAxisValue120};
        self->m_pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->m_pointer, &listener, self);
    } else if (!pointer) {
        self->Release(self->m_pointer);
    }
    if (touch && !self->m_touch) {
        static const wl_touch_listener listener = {OnTouchDown,       OnTouchUp,     OnTouchMotion,
                                                   OnTouchFrame,      OnTouchCancel, OnTouchShape,
                                                   OnTouchOrientation};
        self->m_touch = wl_seat_get_touch(seat);
        wl_touch_add_listener(self->m_touch, &listener, self);
    } else if (!touch) {
        self->Release(self->m_touch);
    }
}

// The keyboard's description is not needed: any key ends the saver.
void WaylandSeat::OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    ::close(fd);
}

void WaylandSeat::OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    // Only the press counts, so letting go of a key already held when the saver starts tells the
    // owner nothing.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && self->m_input.key)
        self->m_input.key();
}

// The pointer comes onto a surface where it is: that counts as a place it moved to, as the system tells a
// window that appears under the pointer.
void WaylandSeat::OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                 wl_fixed_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    // The surface and serial are stored before RefreshCursor, which reads both. The cursor has to
    // be set on every enter, as the protocol leaves its image undefined then.
    self->m_pointerSurface = surface;
    self->m_enterSerial = serial;
    self->RefreshCursor();
    // The surface can be null when this side destroyed it while the event was on its way.
    if (self->m_input.moved && surface)
        self->m_input.moved(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    auto* self = static_cast<WaylandSeat*>(data);
    // A leave that names another surface than the one held does not clear it.
    if (self->m_pointerSurface == surface)
        self->m_pointerSurface = nullptr;
}

void WaylandSeat::OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    // Motion names no surface, so the one from the last enter is used. The coordinates are
    // fixed-point in 256ths: 2560 becomes 10.0.
    if (self->m_input.moved && self->m_pointerSurface)
        self->m_input.moved(self->m_pointerSurface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && self->m_input.button)
        self->m_input.button();
}

void WaylandSeat::OnTouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
                              wl_fixed_t) {
    auto* self = static_cast<WaylandSeat*>(data);
    // A touch is told as a button press, once for each finger that comes down; its place is not
    // passed on.
    if (self->m_input.button)
        self->m_input.button();
}

} // namespace wayland
