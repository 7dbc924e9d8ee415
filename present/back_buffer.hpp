#pragma once

#include <X11/Xlib.h>

#include <optional>

// A server-side copy of the last frame, from which exposures are repaired
// in the dirty and retained modes.
struct BackBuffer {
    Pixmap pixmap = 0;
    int width = 0;
    int height = 0;
    bool valid = false;        // the pixmap holds a complete frame of `window`
    bool expose_seen = false;  // an Expose event has arrived; never reset
    Window window = 0;
};

// The process-wide back buffer.
BackBuffer& back_buffer();

// Copies the window's frame into the back buffer, (re)creating the pixmap
// when the window's size changed. Nothing in immediate mode, before the
// first exposure, or while the window is not viewable.
void capture_frame(Display* display, Window window);

// Repairs an exposed rectangle from the back buffer; false when the caller
// must redraw instead.
bool handle_expose(Display* display, Window window, int x, int y, int width, int height);

struct ExposedArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The part of an exposed rectangle that lies inside a buffer of the given
// size; nothing when they do not overlap.
std::optional<ExposedArea> clip_to_buffer(const ExposedArea& area, int buffer_width,
                                          int buffer_height);
