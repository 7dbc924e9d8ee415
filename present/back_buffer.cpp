#include "present/back_buffer.hpp"

#include <algorithm>

#include "options/render_mode.hpp"
#include "present/frame.hpp"
#include "present/window_state.hpp"

namespace {

void copy_to_window(Display* display, Window window, const BackBuffer& buffer,
                    const ExposedArea& area) {
    XCopyArea(display, buffer.pixmap, window, DefaultGC(display, DefaultScreen(display)), area.x,
              area.y, area.width, area.height, area.x, area.y);
}

}  // namespace

BackBuffer& back_buffer() {
    static BackBuffer buffer;
    return buffer;
}

std::optional<ExposedArea> clip_to_buffer(const ExposedArea& area, int buffer_width,
                                          int buffer_height) {
    int left = std::max(area.x, 0);
    int top = std::max(area.y, 0);
    int right = std::min(area.x + area.width, buffer_width);
    int bottom = std::min(area.y + area.height, buffer_height);
    if (left >= right || top >= bottom) return std::nullopt;
    return ExposedArea{left, top, right - left, bottom - top};
}

void capture_frame(const Frame& frame) {
    BackBuffer& buffer = back_buffer();
    if (render_mode() == RenderMode::immediate || !buffer.expose_seen) return;
    // The frame was composed in its pixmap and shown whole: the pixmap is a
    // complete copy of the window, nothing to copy.
    buffer.window = frame.window;
    buffer.pixmap = frame.pixmap;
    buffer.width = frame.width;
    buffer.height = frame.height;
    buffer.valid = true;
}

namespace {

bool repair_from_buffer(Display* display, Window window, const WindowState& state, int x, int y,
                        int width, int height) {
    BackBuffer& buffer = back_buffer();
    RenderMode mode = render_mode();
    if (mode == RenderMode::immediate) return false;
    if (!buffer.valid || buffer.pixmap == 0 || window != buffer.window) return false;
    if (state.width != buffer.width || state.height != buffer.height) {
        buffer.valid = false;
        return false;
    }
    ExposedArea whole{0, 0, buffer.width, buffer.height};
    if (mode == RenderMode::dirty && width > 0 && height > 0) {
        if (auto area = clip_to_buffer({x, y, width, height}, buffer.width, buffer.height))
            copy_to_window(display, window, buffer, *area);
    } else {
        copy_to_window(display, window, buffer, whole);
    }
    XFlush(display);
    return true;
}

}  // namespace

bool handle_expose(Display* display, Window window, const WindowState& state, int x, int y,
                   int width, int height) {
    back_buffer().expose_seen = true;
    if (repair_from_buffer(display, window, state, x, y, width, height)) return true;
    // The window lost pixels the redraw may not have changed.
    current_frame().show_whole = true;
    return false;
}
