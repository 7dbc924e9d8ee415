#include "kit/bitmaps.hpp"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdint>

Pixmap create_bitmap(Display* display, Drawable drawable, int width, int height) {
    // Asked for on the XCB connection beneath Xlib's, which Xlib's own
    // requests still in its buffer go out ahead of.
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, 1, pixmap, static_cast<xcb_drawable_t>(drawable),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    return pixmap;
}
