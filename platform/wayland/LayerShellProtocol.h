// The layer shell's client code for C++: one of its requests has an argument named "namespace", which the
// generated inline function would take for the keyword.
#pragma once

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
