#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "kit/rect.hpp"

// A server-side copy of the last frame, from which exposures are repaired
// in the dirty and retained modes: the frame pixmap of present/frame.hpp.
struct BackBuffer {
    Pixmap pixmap = 0;
    int width = 0;
    int height = 0;
    bool valid = false;        // the pixmap holds a complete frame of `window`
    bool expose_seen = false;  // an Expose event has arrived; never reset
    Window window = 0;
};

struct Frame;

// Makes the frame just shown the back buffer. Nothing in immediate mode or
// before the first exposure; a window that is not viewable gets no frame,
// so the buffer keeps the last one it had.
void capture_frame(BackBuffer& buffer, const Frame& frame);

struct WindowState;

// Notes the exposure and repairs the exposed area from the buffer; false
// when the caller must redraw instead: no buffer yet, or one of another
// size than the window has now (as the events said).
bool repair_from_buffer(BackBuffer& buffer, Display* display, Window window,
                        const WindowState& state, const Rect& exposed);

// The part of an exposed rectangle that lies inside a buffer of the given
// size; nothing when they do not overlap.
std::optional<Rect> clip_to_buffer(const Rect& area, int buffer_width, int buffer_height);
