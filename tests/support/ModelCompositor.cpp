/*
 * Runs a small Wayland compositor on a thread of its own, so that tests can see what a client
 * committed and send it input without a real display. Clients bind the globals through the Bind
 * functions, and the request handlers write what they ask for into one shared State. Once the
 * thread runs, State belongs to it: calls such as Surfaces or SendKey hand a function to Do, which
 * queues it, wakes the loop and waits. Surface requests gather as pending values until
 * SurfaceCommit makes them current. Surfaces and outputs stay listed until the model ends, so a
 * surface's index keeps its meaning.
 */
#include "ModelCompositor.h"

#include <wayland-server.h>

#include "fractional-scale-v1-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "wlr-screencopy-unstable-v1-server-protocol.h"
#include "xdg-output-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"
// The generated C header uses namespace as a parameter name, which is a keyword in C++, so the
// word is replaced while that header is read and restored right after it.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-server-protocol.h"
#undef namespace

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

// ---- The model's state ------------------------------------------------------------------------------------

struct ModelCompositor::Buffer {
    wl_resource* resource = nullptr;
    // Linked into the resource's list of destroy listeners. OnBufferDestroyed finds the Buffer
    // from this member's address, so the Buffer must not move while the listener is linked.
    wl_listener destroyed;
    State* state = nullptr;
    // True from a commit of the buffer until its release is sent. In between, the client must
    // leave its pixels alone.
    bool held = false;
};

// One monitor. Client resources and layer surfaces hold raw pointers to it, so it lives on the
// heap and is kept even after its global is withdrawn.
struct ModelCompositor::Output {
    OutputSpec spec;
    wl_global* global = nullptr;
};

// One wl_surface and the objects made for it. The entry outlives the client's surface: resource
// and layer turn null when those are destroyed, while state_ stays readable for the tests.
struct ModelCompositor::Surface {
    State* state = nullptr;
    wl_resource* resource = nullptr;
    wl_resource* layer = nullptr;
    wl_resource* viewport = nullptr;
    wl_resource* fractional = nullptr;
    // Null until a layer surface is made for this surface, and null again once RemoveOutput has
    // taken the output away.
    Output* output = nullptr;
    bool configured = false;
    SurfaceState state_;
    // Pending until the next commit.
    wl_resource* pendingBuffer = nullptr;
    // Set by an attach and cleared by each commit, so that a commit takes a buffer only if one was
    // attached since the commit before.
    bool attached = false;
    std::vector<PixelRect> pendingDamage;
    // Scale, destination and opaque region are not reset by a commit. The client sets them once
    // and later commits keep them, unlike the buffer and the damage.
    int32_t pendingScale = 1;
    // -1 means that no destination size is set, the same value with which the viewport protocol
    // takes a size back.
    int32_t pendingDestinationWidth = -1;
    int32_t pendingDestinationHeight = -1;
    bool pendingOpaque = false;
    std::vector<wl_resource*> pendingFrames;
    // Callbacks that a commit has already made due; they wait here until AnswerFrames answers
    // them.
    std::vector<wl_resource*> frames;
    // The buffer of the last commit that carried one; null before that, or when the client has
    // destroyed it.
    Buffer* current = nullptr;
};

// What the handlers share. Globals and resources carry raw pointers to it, so it has to outlive
// the display and its clients.
struct ModelCompositor::State {
    Offers offers;
    Release release = Release::WhenReplaced;
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<std::unique_ptr<Surface>> surfaces;
    // Keyed by the wl_buffer resource, so that a buffer which the client commits again finds its
    // earlier entry and is not hooked twice.
    std::map<wl_resource*, std::unique_ptr<Buffer>> buffers;
    std::vector<wl_resource*> keyboards;
    std::vector<wl_resource*> pointers;
    std::vector<wl_resource*> touches;
    // The surface named in the last pointer enter. SendMotion compares with it to choose between
    // an enter and a motion.
    wl_resource* pointerFocus = nullptr;
    bool cursorHidden = false;
    // Taken and then raised for each configure or input event that carries a serial.
    uint32_t serial = 1;
    wl_display* display = nullptr;
};

namespace {

using State = ModelCompositor::State;
using Surface = ModelCompositor::Surface;
using Output = ModelCompositor::Output;
using Buffer = ModelCompositor::Buffer;

Surface* SurfaceOf(wl_resource* resource) {
    return static_cast<Surface*>(wl_resource_get_user_data(resource));
}

// Serves as the destroy or release request of many interfaces. Destroying the resource also runs
// the destructor given with its implementation, such as SurfaceDestroyed, and that is where the
// model forgets it.
void DestroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

// Runs when the client destroys a wl_buffer or disconnects. The surfaces drop their pointers
// first, because the erase frees the Buffer and a later commit would otherwise give back a dead
// one.
void OnBufferDestroyed(wl_listener* listener, void*) {
    Buffer* buffer = wl_container_of(listener, buffer, destroyed);
    State* state = buffer->state;
    for (auto& surface : state->surfaces)
        if (surface->current == buffer)
            surface->current = nullptr;
    state->buffers.erase(buffer->resource);
}

// Looking up an unknown resource inserts an empty slot, which is filled and hooked only then. For
// a known one the listener is already linked, and adding it again would damage the resource's
// listener list.
Buffer* Track(State* state, wl_resource* resource) {
    std::unique_ptr<Buffer>& slot = state->buffers[resource];
    if (!slot) {
        slot = std::make_unique<Buffer>();
        slot->resource = resource;
        slot->state = state;
        slot->destroyed.notify = OnBufferDestroyed;
        wl_resource_add_destroy_listener(resource, &slot->destroyed);
    }
    return slot.get();
}

// The held flag limits this to one release for each time the buffer was taken. Null is accepted,
// so SurfaceCommit can pass the previous buffer of a surface that had none.
void GiveBack(Buffer* buffer) {
    if (buffer && buffer->held) {
        buffer->held = false;
        wl_buffer_send_release(buffer->resource);
    }
}

// Answers the first commit made after the layer surface exists, and no later one, with the logical
// size of its output, or 640 by 480 without an output. A client waits for this event before it
// attaches a buffer.
void Configure(Surface* surface) {
    if (!surface->layer || surface->configured)
        return;
    surface->configured = true;
    const PixelRect logical = surface->output ? surface->output->spec.logical : PixelRect{0, 0, 640, 480};
    zwlr_layer_surface_v1_send_configure(surface->layer, surface->state->serial++, uint32_t(logical.Width()),
                                         uint32_t(logical.Height()));
    // The protocol counts this scale in 120ths, so 180 means 1.5. It is sent together with the one
    // configure, so the client must have made its fractional scale object before that commit.
    if (surface->fractional && surface->output && surface->output->spec.preferredScale > 0)
        wp_fractional_scale_v1_send_preferred_scale(surface->fractional,
                                                    uint32_t(surface->output->spec.preferredScale));
}

// ---- wl_surface -------------------------------------------------------------------------------------------

void SurfaceAttach(wl_client*, wl_resource* resource, wl_resource* buffer, int32_t, int32_t) {
    Surface* surface = SurfaceOf(resource);
    surface->attached = true;
    surface->pendingBuffer = buffer;
}

// Damage in surface coordinates is accepted and dropped. Only damage given in buffer pixels is
// recorded for the tests.
void SurfaceDamage(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}

void SurfaceDamageBuffer(wl_client*, wl_resource* resource, int32_t x, int32_t y, int32_t width,
                         int32_t height) {
    SurfaceOf(resource)->pendingDamage.push_back(PixelRect::At(x, y, width, height));
}

// The callback has no requests, hence no implementation. It becomes due with the next commit, not
// here.
void SurfaceFrame(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    wl_resource_set_implementation(callback, nullptr, nullptr, nullptr);
    SurfaceOf(resource)->pendingFrames.push_back(callback);
}

void SurfaceOpaqueRegion(wl_client*, wl_resource* resource, wl_resource* region) {
    // Only whether a region was given is kept; its rectangles are not, since RegionAdd and
    // RegionSubtract ignore them.
    SurfaceOf(resource)->pendingOpaque = region != nullptr;
}

void SurfaceInputRegion(wl_client*, wl_resource*, wl_resource*) {}
void SurfaceTransform(wl_client*, wl_resource*, int32_t) {}

void SurfaceScale(wl_client*, wl_resource* resource, int32_t scale) {
    SurfaceOf(resource)->pendingScale = scale;
}

void SurfaceOffset(wl_client*, wl_resource*, int32_t, int32_t) {}

// The pixels of a buffer as the client left them, rows packed.
std::vector<uint32_t> PixelsOf(wl_resource* buffer, int& width, int& height) {
    std::vector<uint32_t> pixels;
    wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
    // A buffer that does not come from wl_shm gives an empty table and leaves width and height as
    // they were.
    if (!shm)
        return pixels;
    width = wl_shm_buffer_get_width(shm);
    height = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    // The access calls guard the read: the memory is shared with the client, and libwayland
    // handles the fault if the client has shrunk the file behind it.
    wl_shm_buffer_begin_access(shm);
    const auto* data = static_cast<const uint8_t*>(wl_shm_buffer_get_data(shm));
    pixels.resize(size_t(width) * size_t(height));
    // Rows are copied one at a time because the stride may be larger than the pixels need. With
    // width 3 and stride 16, row 1 is read from byte 16 and written at pixel 3. Each pixel is
    // taken as four bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(width)], data + size_t(y) * size_t(stride), size_t(width) * 4);
    wl_shm_buffer_end_access(shm);
    return pixels;
}

// Makes the pending values current. Scale, destination, opaque region and frame callbacks count
// for every commit; pixels, damage and the commit count change only when a buffer was attached.
void SurfaceCommit(wl_client*, wl_resource* resource) {
    Surface* surface = SurfaceOf(resource);
    State* state = surface->state;
    ModelCompositor::SurfaceState& s = surface->state_;
    s.bufferScale = surface->pendingScale;
    s.destinationWidth = surface->pendingDestinationWidth;
    s.destinationHeight = surface->pendingDestinationHeight;
    s.opaqueRegion = surface->pendingOpaque;
    surface->frames.insert(surface->frames.end(), surface->pendingFrames.begin(),
                           surface->pendingFrames.end());
    surface->pendingFrames.clear();
    s.framesWaiting = int(surface->frames.size());
    // The first commit of a layer surface carries no buffer. It skips this block and is there only
    // to reach Configure below.
    if (surface->attached && surface->pendingBuffer) {
        Buffer* buffer = Track(state, surface->pendingBuffer);
        // The pixels are copied before any release goes out, because the client may draw into the
        // buffer again as soon as it is released.
        s.pixels = PixelsOf(buffer->resource, s.bufferWidth, s.bufferHeight);
        s.damage = surface->pendingDamage;
        ++s.commits;
        // Committing A and then B releases A. Committing A twice releases nothing here, since A is
        // still the one on show.
        if (surface->current != buffer)
            GiveBack(surface->current);
        buffer->held = true;
        surface->current = buffer;
        // With AtOnce the buffer goes back within its own commit, so it does not count as held
        // afterwards.
        if (state->release == ModelCompositor::Release::AtOnce)
            GiveBack(buffer);
    }
    surface->attached = false;
    surface->pendingBuffer = nullptr;
    surface->pendingDamage.clear();
    // Comes last, so the configure answers a commit whose values are already in place.
    Configure(surface);
}

// libwayland calls these by position, so they have to stand in the order in which the protocol
// lists the requests of wl_surface.
const struct wl_surface_interface kSurfaceImplementation = {
    DestroyResource,     SurfaceAttach,       SurfaceDamage, SurfaceFrame,
    SurfaceOpaqueRegion, SurfaceInputRegion,  SurfaceCommit, SurfaceTransform,
    SurfaceScale,        SurfaceDamageBuffer, SurfaceOffset};

// Marks the entry and leaves it in the list, so tests can still read its last state. The null
// resource keeps the Send functions from sending to a dead surface.
void SurfaceDestroyed(wl_resource* resource) {
    Surface* surface = SurfaceOf(resource);
    surface->state_.destroyed = true;
    surface->resource = nullptr;
    if (surface->state->pointerFocus == resource)
        surface->state->pointerFocus = nullptr;
}

// ---- wl_region, wl_compositor
// -------------------------------------------------------------------------------

void RegionAdd(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
void RegionSubtract(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
// Regions exist only so that a client can create and pass them; adding and subtracting have no
// effect.
const struct wl_region_interface kRegionImplementation = {DestroyResource, RegionAdd, RegionSubtract};

// The resource keeps a raw pointer to the Surface, which stays valid as the vector grows because
// the object itself is on the heap. The order of creation gives the index used by SendMotion,
// SendTouch and SendClosed.
void CreateSurface(wl_client* client, wl_resource* resource, uint32_t id) {
    State* state = static_cast<State*>(wl_resource_get_user_data(resource));
    auto surface = std::make_unique<Surface>();
    surface->state = state;
    surface->resource =
        wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface->resource, &kSurfaceImplementation, surface.get(),
                                   SurfaceDestroyed);
    state->surfaces.push_back(std::move(surface));
}

void CreateRegion(wl_client* client, wl_resource* resource, uint32_t id) {
    wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
    wl_resource_set_implementation(region, &kRegionImplementation, nullptr, nullptr);
}

const struct wl_compositor_interface kCompositorImplementation = {CreateSurface, CreateRegion};

// Called once for each bind by a client; data is the pointer given to wl_global_create, here the
// State. The other Bind functions work alike, except that BindOutput receives its Output.
void BindCompositor(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, int(version), id);
    wl_resource_set_implementation(resource, &kCompositorImplementation, data, nullptr);
}

// ---- wl_output and its description ------------------------------------------------------------------------

const struct wl_output_interface kOutputImplementation = {DestroyResource};

void BindOutput(wl_client* client, void* data, uint32_t version, uint32_t id) {
    auto* output = static_cast<Output*>(data);
    const ModelCompositor::OutputSpec& spec = output->spec;
    wl_resource* resource = wl_resource_create(client, &wl_output_interface, int(version), id);
    wl_resource_set_implementation(resource, &kOutputImplementation, output, nullptr);
    wl_output_send_geometry(resource, spec.logical.left, spec.logical.top, 300, 200,
                            WL_OUTPUT_SUBPIXEL_UNKNOWN, "Model", spec.name.c_str(),
                            WL_OUTPUT_TRANSFORM_NORMAL);
    // The mode is the logical size times the whole-number scale: 1280 by 720 at scale 2 is
    // announced as 2560 by 1440. The refresh rate is in thousandths of a hertz, so 60000 is 60 Hz.
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, spec.logical.Width() * spec.scale,
                        spec.logical.Height() * spec.scale, 60000);
    // A client that bound an older version does not know the newer events, so each is checked
    // first. The done event closes the description and therefore comes last.
    if (version >= WL_OUTPUT_SCALE_SINCE_VERSION)
        wl_output_send_scale(resource, spec.scale);
    if (version >= WL_OUTPUT_NAME_SINCE_VERSION)
        wl_output_send_name(resource, spec.name.c_str());
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION)
        wl_output_send_done(resource);
}

const struct zxdg_output_v1_interface kXdgOutputImplementation = {DestroyResource};

// Sends the position and size in logical units, not multiplied by the scale as in the mode of
// wl_output.
void GetXdgOutput(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* outputResource) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(outputResource));
    wl_resource* xdg =
        wl_resource_create(client, &zxdg_output_v1_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(xdg, &kXdgOutputImplementation, nullptr, nullptr);
    if (!output)
        return;
    zxdg_output_v1_send_logical_position(xdg, output->spec.logical.left, output->spec.logical.top);
    zxdg_output_v1_send_logical_size(xdg, output->spec.logical.Width(), output->spec.logical.Height());
    zxdg_output_v1_send_name(xdg, output->spec.name.c_str());
    // From version 3 of the protocol, the description is closed by the done of the wl_output, not
    // by one of the xdg_output.
    wl_output_send_done(outputResource);
}

const struct zxdg_output_manager_v1_interface kOutputManagerImplementation = {DestroyResource, GetXdgOutput};

void BindOutputManager(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &zxdg_output_manager_v1_interface, int(version), id);
    wl_resource_set_implementation(resource, &kOutputManagerImplementation, data, nullptr);
}

// ---- The layer shell --------------------------------------------------------------------------------------

Surface* LayerSurfaceOf(wl_resource* resource) {
    return static_cast<Surface*>(wl_resource_get_user_data(resource));
}
// Size, margin, popup and acknowledgement requests have no effect. Anchor, zone, keyboard and
// layer are written straight into state_, so they show without waiting for a commit.
void LayerSize(wl_client*, wl_resource*, uint32_t, uint32_t) {}
void LayerAnchor(wl_client*, wl_resource* resource, uint32_t anchor) {
    LayerSurfaceOf(resource)->state_.anchor = anchor;
}
void LayerZone(wl_client*, wl_resource* resource, int32_t zone) {
    LayerSurfaceOf(resource)->state_.exclusiveZone = zone;
}
void LayerMargin(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
void LayerKeyboard(wl_client*, wl_resource* resource, uint32_t interactivity) {
    LayerSurfaceOf(resource)->state_.keyboardInteractivity = interactivity;
}
void LayerPopup(wl_client*, wl_resource*, wl_resource*) {}
void LayerAck(wl_client*, wl_resource*, uint32_t) {}
void LayerSetLayer(wl_client*, wl_resource* resource, uint32_t layer) {
    LayerSurfaceOf(resource)->state_.layerIndex = layer;
}

const struct zwlr_layer_surface_v1_interface kLayerSurfaceImplementation = {
    LayerSize,  LayerAnchor, LayerZone,       LayerMargin,  LayerKeyboard,
    LayerPopup, LayerAck,    DestroyResource, LayerSetLayer};

// The Surface stays and only loses its layer pointer, which makes Configure and SendClosed pass it
// by.
void LayerSurfaceDestroyed(wl_resource* resource) {
    LayerSurfaceOf(resource)->layer = nullptr;
}

void GetLayerSurface(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* surfaceResource,
                     wl_resource* outputResource, uint32_t layer, const char*) {
    State* state = static_cast<State*>(wl_resource_get_user_data(resource));
    Surface* surface = SurfaceOf(surfaceResource);
    surface->layer =
        wl_resource_create(client, &zwlr_layer_surface_v1_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface->layer, &kLayerSurfaceImplementation, surface,
                                   LayerSurfaceDestroyed);
    // Stays true after the layer surface is destroyed, so the tests can still tell that the
    // surface had this role.
    surface->state_.layer = true;
    surface->state_.layerIndex = layer;
    // A client may leave the output open, and the model then picks the first in its list, or none
    // when the list is empty.
    surface->output = outputResource ? static_cast<Output*>(wl_resource_get_user_data(outputResource))
                                     : (state->outputs.empty() ? nullptr : state->outputs.front().get());
    if (surface->output)
        surface->state_.output = surface->output->spec.name;
}

const struct zwlr_layer_shell_v1_interface kLayerShellImplementation = {GetLayerSurface, DestroyResource};

void BindLayerShell(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &zwlr_layer_shell_v1_interface, int(version), id);
    wl_resource_set_implementation(resource, &kLayerShellImplementation, data, nullptr);
}

// ---- Viewports and fractional scales
// ------------------------------------------------------------------------

void ViewportSource(wl_client*, wl_resource*, wl_fixed_t, wl_fixed_t, wl_fixed_t, wl_fixed_t) {}
// Stored as pending, so the new size shows in SurfaceState only after the next commit.
void ViewportDestination(wl_client*, wl_resource* resource, int32_t width, int32_t height) {
    Surface* surface = static_cast<Surface*>(wl_resource_get_user_data(resource));
    surface->pendingDestinationWidth = width;
    surface->pendingDestinationHeight = height;
}
const struct wp_viewport_interface kViewportImplementation = {DestroyResource, ViewportSource,
                                                              ViewportDestination};

void GetViewport(wl_client* client, wl_resource* resource, uint32_t id, wl_resource* surfaceResource) {
    Surface* surface = SurfaceOf(surfaceResource);
    surface->viewport = wl_resource_create(client, &wp_viewport_interface, 1, id);
    wl_resource_set_implementation(surface->viewport, &kViewportImplementation, surface, nullptr);
}
const struct wp_viewporter_interface kViewporterImplementation = {DestroyResource, GetViewport};

void BindViewporter(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &wp_viewporter_interface, int(version), id);
    wl_resource_set_implementation(resource, &kViewporterImplementation, data, nullptr);
}

const struct wp_fractional_scale_v1_interface kFractionalImplementation = {DestroyResource};

// Only creates the object. Configure sends the preferred scale later, with the surface's first
// configure.
void GetFractionalScale(wl_client* client, wl_resource*, uint32_t id, wl_resource* surfaceResource) {
    Surface* surface = SurfaceOf(surfaceResource);
    surface->fractional = wl_resource_create(client, &wp_fractional_scale_v1_interface, 1, id);
    wl_resource_set_implementation(surface->fractional, &kFractionalImplementation, surface, nullptr);
}
const struct wp_fractional_scale_manager_v1_interface kFractionalManagerImplementation = {DestroyResource,
                                                                                          GetFractionalScale};

void BindFractionalManager(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &wp_fractional_scale_manager_v1_interface, int(version), id);
    wl_resource_set_implementation(resource, &kFractionalManagerImplementation, data, nullptr);
}

// ---- Screencopy -----------------------------------------------------------------------------------------

// A copy of an output: its desktop colour in every pixel, in XRGB8888 at its mode's size.
void CopyFrame(wl_client*, wl_resource* resource, wl_resource* buffer) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(resource));
    wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
    // The client must hear either failed or ready, or it would wait for the frame without end.
    if (!output || !shm) {
        zwlr_screencopy_frame_v1_send_failed(resource);
        return;
    }
    wl_shm_buffer_begin_access(shm);
    auto* data = static_cast<uint8_t*>(wl_shm_buffer_get_data(shm));
    // The desktop colour is copied as four raw bytes per pixel, and rows are found through the
    // buffer's stride. The size comes from the client's buffer, so the loop stays within it.
    for (int y = 0; y < wl_shm_buffer_get_height(shm); ++y)
        for (int x = 0; x < wl_shm_buffer_get_width(shm); ++x)
            std::memcpy(data + y * wl_shm_buffer_get_stride(shm) + x * 4, &output->spec.desktop, 4);
    wl_shm_buffer_end_access(shm);
    zwlr_screencopy_frame_v1_send_flags(resource, 0);
    // Ready ends the copy, so it follows the pixels and the flags. The time stamp is zero, which
    // keeps runs alike.
    zwlr_screencopy_frame_v1_send_ready(resource, 0, 0, 0);
}
// Answers at once like a plain copy instead of waiting for the output to change, since the desktop
// is one fixed colour.
void CopyFrameWithDamage(wl_client* client, wl_resource* resource, wl_resource* buffer) {
    CopyFrame(client, resource, buffer);
}
const struct zwlr_screencopy_frame_v1_interface kFrameImplementation = {CopyFrame, DestroyResource,
                                                                        CopyFrameWithDamage};

// Tells the client what buffer to provide before it asks for the copy. A logical size of 640 by
// 480 at scale 2 asks for 1280 by 960 with a stride of 5120 bytes.
void CaptureOutput(wl_client* client, wl_resource* resource, uint32_t id, int32_t,
                   wl_resource* outputResource) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(outputResource));
    wl_resource* frame = wl_resource_create(client, &zwlr_screencopy_frame_v1_interface,
                                            wl_resource_get_version(resource), id);
    wl_resource_set_implementation(frame, &kFrameImplementation, output, nullptr);
    const int width = output->spec.logical.Width() * output->spec.scale;
    const int height = output->spec.logical.Height() * output->spec.scale;
    zwlr_screencopy_frame_v1_send_buffer(frame, WL_SHM_FORMAT_XRGB8888, uint32_t(width), uint32_t(height),
                                         uint32_t(width * 4));
    // From version 3, this event tells the client that the list of buffer kinds is complete.
    if (wl_resource_get_version(frame) >= ZWLR_SCREENCOPY_FRAME_V1_BUFFER_DONE_SINCE_VERSION)
        zwlr_screencopy_frame_v1_send_buffer_done(frame);
}
void CaptureRegion(wl_client*, wl_resource*, uint32_t, int32_t, wl_resource*, int32_t, int32_t, int32_t,
                   int32_t) {}
const struct zwlr_screencopy_manager_v1_interface kScreencopyImplementation = {CaptureOutput, CaptureRegion,
                                                                               DestroyResource};

void BindScreencopy(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &zwlr_screencopy_manager_v1_interface, int(version), id);
    wl_resource_set_implementation(resource, &kScreencopyImplementation, data, nullptr);
}

// ---- The seat ---------------------------------------------------------------------------------------------

void RemoveFrom(std::vector<wl_resource*>& list, wl_resource* resource) {
    list.erase(std::remove(list.begin(), list.end(), resource), list.end());
}

// The Send functions walk these device lists, so a resource has to leave its list when it is
// destroyed; otherwise the next event would go to freed memory.
void KeyboardDestroyed(wl_resource* resource) {
    RemoveFrom(static_cast<State*>(wl_resource_get_user_data(resource))->keyboards, resource);
}
void PointerDestroyed(wl_resource* resource) {
    RemoveFrom(static_cast<State*>(wl_resource_get_user_data(resource))->pointers, resource);
}
void TouchDestroyed(wl_resource* resource) {
    RemoveFrom(static_cast<State*>(wl_resource_get_user_data(resource))->touches, resource);
}

const struct wl_keyboard_interface kKeyboardImplementation = {DestroyResource};

// A null surface is how a client hides the cursor. The flag follows the latest request of any
// pointer.
void SetCursor(wl_client*, wl_resource* resource, uint32_t, wl_resource* surface, int32_t, int32_t) {
    static_cast<State*>(wl_resource_get_user_data(resource))->cursorHidden = surface == nullptr;
}
const struct wl_pointer_interface kPointerImplementation = {SetCursor, DestroyResource};

void GetPointer(wl_client* client, wl_resource* resource, uint32_t id) {
    State* state = static_cast<State*>(wl_resource_get_user_data(resource));
    wl_resource* pointer =
        wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(pointer, &kPointerImplementation, state, PointerDestroyed);
    state->pointers.push_back(pointer);
}

void GetKeyboard(wl_client* client, wl_resource* resource, uint32_t id) {
    State* state = static_cast<State*>(wl_resource_get_user_data(resource));
    wl_resource* keyboard =
        wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(keyboard, &kKeyboardImplementation, state, KeyboardDestroyed);
    // The keymap event has to carry a descriptor even when there is no keymap, and /dev/null
    // serves for that. libwayland duplicates it when the event is queued, so our own copy can be
    // closed right after.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, fd, 0);
    ::close(fd);
    state->keyboards.push_back(keyboard);
}

const struct wl_touch_interface kTouchImplementation = {DestroyResource};

void GetTouch(wl_client* client, wl_resource* resource, uint32_t id) {
    State* state = static_cast<State*>(wl_resource_get_user_data(resource));
    wl_resource* touch =
        wl_resource_create(client, &wl_touch_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(touch, &kTouchImplementation, state, TouchDestroyed);
    state->touches.push_back(touch);
}

const struct wl_seat_interface kSeatImplementation = {GetPointer, GetKeyboard, GetTouch, DestroyResource};

void BindSeat(wl_client* client, void* data, uint32_t version, uint32_t id) {
    wl_resource* resource = wl_resource_create(client, &wl_seat_interface, int(version), id);
    wl_resource_set_implementation(resource, &kSeatImplementation, data, nullptr);
    // Announces the devices at once; a client creates its keyboard, pointer and touch objects in
    // answer to this.
    wl_seat_send_capabilities(resource, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER |
                                            WL_SEAT_CAPABILITY_TOUCH);
}

// A constant time for events, so that nothing in a test depends on the clock.
uint32_t Millis() {
    return 0;
}

} // namespace

// ---- The compositor
// -------------------------------------------------------------------------------------------

ModelCompositor::ModelCompositor(std::vector<OutputSpec> outputs, Offers offers) : m_state(new State) {
    m_display = wl_display_create();
    m_loop = wl_display_get_event_loop(m_display);
    // Takes the first free socket name in XDG_RUNTIME_DIR, so several models can run side by side.
    const char* socket = wl_display_add_socket_auto(m_display);
    if (!socket)
        throw std::runtime_error("the model compositor has no socket (XDG_RUNTIME_DIR?)");
    m_socket = socket;
    m_state->display = m_display;
    m_state->offers = offers;
    wl_display_init_shm(m_display);
    // The version given here is the highest that a client can bind. Version 4 of wl_compositor is
    // the one that brings damage in buffer pixels.
    wl_global_create(m_display, &wl_compositor_interface, 4, m_state, BindCompositor);
    wl_global_create(m_display, &zxdg_output_manager_v1_interface, 3, m_state, BindOutputManager);
    wl_global_create(m_display, &zwlr_layer_shell_v1_interface, 4, m_state, BindLayerShell);
    wl_global_create(m_display, &wp_viewporter_interface, 1, m_state, BindViewporter);
    // Without the offer the global is not created at all, so the client finds nothing to bind, as
    // on a compositor that lacks the protocol.
    if (offers.fractionalScale)
        wl_global_create(m_display, &wp_fractional_scale_manager_v1_interface, 1, m_state,
                         BindFractionalManager);
    if (offers.screencopy)
        wl_global_create(m_display, &zwlr_screencopy_manager_v1_interface, 3, m_state, BindScreencopy);
    wl_global_create(m_display, &wl_seat_interface, 7, m_state, BindSeat);
    for (const OutputSpec& spec : outputs) {
        auto output = std::make_unique<Output>();
        output->spec = spec;
        // The global keeps the Output's address, which the move into the list below does not
        // change.
        output->global = wl_global_create(m_display, &wl_output_interface, 4, output.get(), BindOutput);
        m_state->outputs.push_back(std::move(output));
    }
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Puts the eventfd into the same loop as the client sockets, so that one wait covers both
    // requests and work from Do.
    m_wakeSource = wl_event_loop_add_fd(m_loop, m_wake, WL_EVENT_READABLE, OnWake, this);
    m_thread = std::thread([this] { Run(); });
}

// The stop flag is set on the loop thread through Do, so the thread leaves Run after that round.
// Once it is joined, nothing else touches the model and the rest runs here without a lock.
ModelCompositor::~ModelCompositor() {
    Do([this] { m_stop = true; });
    m_thread.join();
    wl_event_source_remove(m_wakeSource);
    // Destroys the clients' resources and so calls handlers such as KeyboardDestroyed and
    // OnBufferDestroyed, which still use State. That is why State is deleted at the very end.
    wl_display_destroy_clients(m_display);
    m_state->buffers.clear();
    wl_display_destroy(m_display);
    ::close(m_wake);
    delete m_state;
}

// Waits without a timeout, so the loop costs nothing while idle and a change of m_stop needs a
// wake to be seen. Events queued by the handlers reach the clients with the flush.
void ModelCompositor::Run() {
    while (!m_stop) {
        wl_event_loop_dispatch(m_loop, -1);
        wl_display_flush_clients(m_display);
    }
}

// Runs on the loop thread whenever Do has written to the eventfd. It takes the whole queue, so one
// wake can serve several callers, and a wake that finds no work does nothing.
int ModelCompositor::OnWake(int fd, uint32_t, void* data) {
    auto* self = static_cast<ModelCompositor*>(data);
    // The read sets the counter back to zero; without it the descriptor would stay readable and
    // the loop would spin.
    uint64_t count = 0;
    (void)!::read(fd, &count, sizeof count);
    std::vector<std::pair<std::function<void()>, std::promise<void>>> work;
    {
        // The lock covers only the swap. The functions run outside it, so other threads can queue
        // more work meanwhile.
        std::lock_guard<std::mutex> lock(self->m_mutex);
        work.swap(self->m_work);
    }
    for (auto& item : work) {
        item.first();
        // Lets the waiting Do return, and only after its function has finished.
        item.second.set_value();
    }
    wl_display_flush_clients(self->m_display);
    return 0;
}

// Runs the function on the loop thread and returns when it is done, which lets callers capture
// their locals by reference. It must not be called from the loop thread, which would then wait for
// itself.
void ModelCompositor::Do(std::function<void()> fn) {
    std::future<void> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work.emplace_back(std::move(fn), std::promise<void>());
        // The future is taken under the lock, because the loop thread may swap the queue away as
        // soon as the lock is free.
        done = m_work.back().second.get_future();
    }
    // The write follows the push, so the loop thread finds the work when it wakes.
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
    done.wait();
}

// Counts from the next commit on. Buffers held at this moment are not given back by the change.
void ModelCompositor::SetRelease(Release release) {
    Do([&] { m_state->release = release; });
}

// Returns copies made on the loop thread, so a test can examine them while the client goes on
// committing. Destroyed surfaces are included, which keeps the indexes stable.
std::vector<ModelCompositor::SurfaceState> ModelCompositor::Surfaces() {
    std::vector<SurfaceState> states;
    Do([&] {
        for (const auto& surface : m_state->surfaces)
            states.push_back(surface->state_);
    });
    return states;
}

// Counts distinct buffers, not commits: a client that shows one buffer on one surface leaves 1
// here with WhenReplaced and 0 with AtOnce.
int ModelCompositor::BuffersHeld() {
    int held = 0;
    Do([&] {
        for (const auto& entry : m_state->buffers)
            held += entry.second->held ? 1 : 0;
    });
    return held;
}

bool ModelCompositor::CursorHidden() {
    bool hidden = false;
    Do([&] { hidden = m_state->cursorHidden; });
    return hidden;
}

// Plays the part of a screen refresh, which happens only when a test asks for it. A client that
// draws on frame callbacks therefore moves on one step per call.
void ModelCompositor::AnswerFrames() {
    Do([&] {
        for (auto& surface : m_state->surfaces) {
            for (wl_resource* callback : surface->frames) {
                wl_callback_send_done(callback, Millis());
                // A frame callback fires once; the server destroys it right after done.
                wl_resource_destroy(callback);
            }
            surface->frames.clear();
            // Kept in step by hand, because Surfaces copies only state_ and not the list of
            // callbacks.
            surface->state_.framesWaiting = 0;
        }
    });
}

// Presses one key on every keyboard. No key release follows.
void ModelCompositor::SendKey() {
    Do([&] {
        for (wl_resource* keyboard : m_state->keyboards) {
            wl_array keys;
            wl_array_init(&keys);
            // A key event names no surface, so an enter goes first to give the focus to the first
            // living surface of the same client. The list of keys already down is empty.
            for (auto& surface : m_state->surfaces)
                if (surface->resource &&
                    wl_resource_get_client(surface->resource) == wl_resource_get_client(keyboard)) {
                    wl_keyboard_send_enter(keyboard, m_state->serial++, surface->resource, &keys);
                    break;
                }
            wl_array_release(&keys);
            wl_keyboard_send_key(keyboard, m_state->serial++, Millis(), 30, WL_KEYBOARD_KEY_STATE_PRESSED);
        }
    });
}

// The first call for a surface sends an enter at the position, and later calls send motions. With
// the index of a missing or destroyed surface nothing is sent.
void ModelCompositor::SendMotion(size_t index, double x, double y) {
    Do([&] {
        wl_resource* surface =
            index < m_state->surfaces.size() ? m_state->surfaces[index]->resource : nullptr;
        if (!surface)
            return;
        for (wl_resource* pointer : m_state->pointers) {
            if (m_state->pointerFocus != surface)
                wl_pointer_send_enter(pointer, m_state->serial++, surface, wl_fixed_from_double(x),
                                      wl_fixed_from_double(y));
            else
                wl_pointer_send_motion(pointer, Millis(), wl_fixed_from_double(x), wl_fixed_from_double(y));
            // From version 5 of the seat on, clients gather pointer events until a frame event and
            // act only then.
            if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
                wl_pointer_send_frame(pointer);
        }
        // Set after the loop, so that every pointer gets its enter and not just the first.
        m_state->pointerFocus = surface;
    });
}

// A button event carries no surface; it belongs to the one the pointer last entered, so a test
// calls SendMotion first. Only the press is sent.
void ModelCompositor::SendButton() {
    Do([&] {
        for (wl_resource* pointer : m_state->pointers) {
            wl_pointer_send_button(pointer, m_state->serial++, Millis(), 0x110,
                                   WL_POINTER_BUTTON_STATE_PRESSED);
            if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
                wl_pointer_send_frame(pointer);
        }
    });
}

// Unlike a button, a touch names its surface, so it needs no enter before it. Each call puts down
// the touch point with id 0 and sends no up event.
void ModelCompositor::SendTouch(size_t index, double x, double y) {
    Do([&] {
        wl_resource* surface =
            index < m_state->surfaces.size() ? m_state->surfaces[index]->resource : nullptr;
        if (!surface)
            return;
        for (wl_resource* touch : m_state->touches) {
            wl_touch_send_down(touch, m_state->serial++, Millis(), surface, 0, wl_fixed_from_double(x),
                               wl_fixed_from_double(y));
            wl_touch_send_frame(touch);
        }
    });
}

// Asks the client to give the layer surface up. The model changes nothing itself; layer turns null
// when the client destroys its object.
void ModelCompositor::SendClosed(size_t index) {
    Do([&] {
        if (index < m_state->surfaces.size() && m_state->surfaces[index]->layer)
            zwlr_layer_surface_v1_send_closed(m_state->surfaces[index]->layer);
    });
}

// Works like the constructor's loop, but on the loop thread since clients may be connected. Those
// that listen to the registry are told of the new global.
void ModelCompositor::AddOutput(const OutputSpec& spec) {
    Do([&] {
        auto output = std::make_unique<Output>();
        output->spec = spec;
        output->global = wl_global_create(m_display, &wl_output_interface, 4, output.get(), BindOutput);
        m_state->outputs.push_back(std::move(output));
    });
}

// Withdraws the first output with this name; an unknown name changes nothing. Layer surfaces on it
// are closed, and their output is cleared so that a later Configure falls back to 640 by 480.
void ModelCompositor::RemoveOutput(const std::string& name) {
    Do([&] {
        for (auto it = m_state->outputs.begin(); it != m_state->outputs.end(); ++it) {
            if ((*it)->spec.name != name)
                continue;
            for (auto& surface : m_state->surfaces)
                if (surface->output == it->get()) {
                    if (surface->layer)
                        zwlr_layer_surface_v1_send_closed(surface->layer);
                    surface->output = nullptr;
                }
            wl_global_destroy((*it)->global);
            // The output's resources keep pointing at it; it stays until the model ends.
            (*it)->global = nullptr;
            return;
        }
    });
}
