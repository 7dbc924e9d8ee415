/*
 * Repairs exposed parts of the window by copying from the last complete frame. capture_frame
 * records that frame after it is shown, and repair_from_buffer copies from it or returns false to
 * ask for a redraw. Both follow render_mode, and capturing waits until the first exposure has been
 * noted.
 */
#include "present/back_buffer.hpp"

#include "options/render_mode.hpp"
#include "present/frame.hpp"
#include "present/window_state.hpp"

namespace {

void copy_to_window(Display* display, Window window, const BackBuffer& buffer, const Rect& area) {
    XCopyArea(display, buffer.pixmap, window, DefaultGC(display, DefaultScreen(display)), area.x,
              area.y, area.width, area.height, area.x, area.y);
}

}  // namespace

std::optional<Rect> clip_to_buffer(const Rect& area, int buffer_width, int buffer_height) {
    const Rect inside = intersection(area, Rect{0, 0, buffer_width, buffer_height});
    if (is_empty(inside)) return std::nullopt;
    return inside;
}

void capture_frame(BackBuffer& buffer, const Frame& frame) {
    if (render_mode() == RenderMode::immediate || !buffer.expose_seen) return;
    // The frame was composed in its pixmap and shown whole: the pixmap is a
    // complete copy of the window, nothing to copy.
    buffer.window = frame.window;
    // Only the handle is taken: the pixmap still belongs to the frame, and nothing here frees it.
    buffer.pixmap = frame.pixmap;
    buffer.width = frame.width;
    buffer.height = frame.height;
    buffer.valid = true;
}

bool repair_from_buffer(BackBuffer& buffer, Display* display, Window window,
                        const WindowState& state, const Rect& exposed) {
    // Set before any early return, since capture_frame stores nothing until it is true.
    buffer.expose_seen = true;
    RenderMode mode = render_mode();
    if (mode == RenderMode::immediate) return false;
    if (!buffer.valid || buffer.pixmap == 0 || window != buffer.window) return false;
    if (state.width != buffer.width || state.height != buffer.height) {
        // Stays false until the next capture, even if the window returns to its old size.
        buffer.valid = false;
        return false;
    }
    Rect whole{0, 0, buffer.width, buffer.height};
    if (mode == RenderMode::dirty && exposed.width > 0 && exposed.height > 0) {
        // An exposure wholly outside the buffer copies nothing, yet counts as repaired.
        if (auto area = clip_to_buffer(exposed, buffer.width, buffer.height))
            copy_to_window(display, window, buffer, *area);
    } else {
        copy_to_window(display, window, buffer, whole);
    }
    XFlush(display);
    return true;
}
