#pragma once

#include <X11/Xlib.h>

// The bitmap wide lines are put into before they are filled through it as
// a stipple, with a GC of its depth, as large as the largest line yet, on
// the screen of the first drawable it served. Kept by whoever plays into a
// drawable frame after frame (the dashboard's frame), it spares each frame
// two new resource ids, which a long run would use up until the server
// gave freed ones again, one perhaps the id of a stipple the GC still
// holds.
struct LineStipple {
    Pixmap pixmap = 0;
    GC gc = nullptr;
    int width = 0;
    int height = 0;
};

// Makes the bitmap at least `width` x `height`, on the screen of
// `drawable` when it makes the first; false when there is none.
bool fit_line_stipple(LineStipple& stipple, Display* display, Drawable drawable, int width,
                      int height);

// Frees the bitmap and its GC, for a stipple that goes before its
// connection; closing the connection frees them all the same.
void release_line_stipple(LineStipple& stipple, Display* display);
