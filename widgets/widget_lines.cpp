#include "widgets/widget_lines.hpp"

#include <algorithm>

int thin_line_width(const WidgetHead& head) {
    return std::max(scaled(head, 1), 1);
}

int wide_line_width(const WidgetHead& head) {
    return scaled(head, 2);
}

Rect outline_path(const WidgetHead& head) {
    // A wide line covers width / 2 pixels before its path and the rest after.
    const int width = thin_line_width(head);
    const int left = head.x1 + width / 2;
    const int top = head.y1 + width / 2;
    const int right = head.x2 - (width - 1) / 2;
    const int bottom = head.y2 - (width - 1) / 2;
    return Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}
