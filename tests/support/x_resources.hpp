#pragma once

#include <X11/Xlib.h>

#include <optional>

// What the server holds for another client, through the X-Resource
// extension: the client is the one that made `resource` (its window).

// The bytes of every pixmap the client holds; nullopt without the
// extension or for a resource no client holds.
std::optional<unsigned long> client_pixmap_bytes(Display* display, XID resource);

// How many pixmaps the client holds, under the same conditions.
std::optional<int> client_pixmap_count(Display* display, XID resource);
