/*
 * Manages the off-screen pixmap a frame is composed in and copies its changed parts to the window.
 * fit_frame comes first, since it records the display, window and size that make_card_layer and
 * show_frame use. release_frame frees everything and returns the frame to its initial state.
 */
#include "present/frame.hpp"

#include <algorithm>

#include "kit/cards.hpp"
#include "kit/x_rect.hpp"

namespace {

void free_pixmaps(Frame& frame) {
    if (frame.pixmap != 0) XFreePixmap(frame.display, frame.pixmap);
    if (frame.card_layer != 0) XFreePixmap(frame.display, frame.card_layer);
    frame.pixmap = 0;
    frame.card_layer = 0;
}

}  // namespace

bool fit_frame(Frame& frame, Display* display, Window window, int width, int height, int depth) {
    bool same_window = frame.display == display && frame.window == window;
    if (same_window && frame.pixmap != 0 && frame.width == width && frame.height == height &&
        frame.depth == depth) {
        return false;
    }
    // Must run before the fields are overwritten, because the old resources are freed through the
    // old display. It also clears the GC, so a new one is made below.
    if (!same_window) release_frame(frame);
    free_pixmaps(frame);
    // The line bitmap is as large as the largest line of the old size.
    if (frame.display != nullptr) release_line_stipple(frame.line_stipple, frame.display);
    if (frame.gc == nullptr) {
        XGCValues values;
        // Without this, each copy through the GC could bring back a GraphicsExpose or NoExpose
        // event.
        values.graphics_exposures = False;
        frame.gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    }
    frame.display = display;
    frame.window = window;
    frame.width = width;
    frame.height = height;
    frame.depth = depth;
    // Width and height must not be zero, which the X server rejects.
    frame.pixmap = XCreatePixmap(display, window, frame.width, frame.height, frame.depth);
    return true;
}

void make_card_layer(Frame& frame) {
    if (frame.card_layer != 0) return;
    frame.card_layer =
        XCreatePixmap(frame.display, frame.window, frame.width, frame.height, frame.depth);
}

void show_frame(const Frame& frame, const std::vector<Rect>& changed) {
    Rect box;
    for (const Rect& rect : changed) box = bounding_box(box, rect);
    const Rect shown = intersection(box, Rect{0, 0, frame.width, frame.height});
    if (is_empty(shown)) return;
    // Clipped to the rectangles, the copy of their box moves only what changed.
    const bool whole = changed.size() == 1 && shown == changed[0];
    if (!whole) {
        std::vector<XRectangle> clip;
        clip.reserve(changed.size());
        for (const Rect& rect : changed) clip.push_back(x_rectangle(rect));
        XSetClipRectangles(frame.display, frame.gc, 0, 0, clip.data(),
                           static_cast<int>(clip.size()), Unsorted);
    }
    XCopyArea(frame.display, frame.pixmap, frame.window, frame.gc, shown.x, shown.y, shown.width,
              shown.height, shown.x, shown.y);
    // The GC is reused, so a clip left behind would cut the next unclipped copy.
    if (!whole) reset_gc_clip(frame.display, frame.gc);
}

void release_frame(Frame& frame) {
    if (frame.display == nullptr) return;
    free_pixmaps(frame);
    release_card_layer(frame.display, frame.layer_cards);
    release_line_stipple(frame.line_stipple, frame.display);
    if (frame.gc != nullptr) XFreeGC(frame.display, frame.gc);
    // The null display this leaves makes a second release do nothing.
    frame = Frame{};
}
