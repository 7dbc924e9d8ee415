#include "present/back_buffer.hpp"

#include <algorithm>

#include "options/render_mode.hpp"

namespace {

void copy_to_window(Display* display, Window window, const BackBuffer& buffer,
                    const ExposedArea& area) {
    XCopyArea(display, buffer.pixmap, window, DefaultGC(display, DefaultScreen(display)), area.x,
              area.y, area.width, area.height, area.x, area.y);
}

void copy_window_into_buffer(Display* display, Window window, BackBuffer& buffer) {
    XCopyArea(display, window, buffer.pixmap, DefaultGC(display, DefaultScreen(display)), 0, 0,
              buffer.width, buffer.height, 0, 0);
    buffer.valid = true;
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

void capture_frame(Display* display, Window window) {
    BackBuffer& buffer = back_buffer();
    if (render_mode() == RenderMode::immediate || !buffer.expose_seen) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return;
    if (window != buffer.window) {
        buffer.valid = false;
        buffer.window = window;
    }
    bool same_size = attributes.width == buffer.width && attributes.height == buffer.height;
    if (buffer.pixmap != 0 && !same_size) {
        XFreePixmap(display, buffer.pixmap);
        buffer.pixmap = 0;
    }
    if (buffer.pixmap == 0) {
        buffer.width = attributes.width;
        buffer.height = attributes.height;
        buffer.pixmap =
            XCreatePixmap(display, window, buffer.width, buffer.height, attributes.depth);
    }
    copy_window_into_buffer(display, window, buffer);
}

bool handle_expose(Display* display, Window window, int x, int y, int width, int height) {
    BackBuffer& buffer = back_buffer();
    buffer.expose_seen = true;
    RenderMode mode = render_mode();
    if (mode == RenderMode::immediate) return false;
    if (!buffer.valid || buffer.pixmap == 0 || window != buffer.window) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    if (attributes.width != buffer.width || attributes.height != buffer.height) {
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
