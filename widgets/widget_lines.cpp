#include "widgets/widget_lines.hpp"

#include <algorithm>

void set_line_width(const WidgetHead& head, int width) {
    XGCValues values;
    values.line_width = width;
    XChangeGC(head.display, head.gc, GCLineWidth, &values);
}

int thin_line_width(const WidgetHead& head) {
    return std::max(scaled(head, 1), 1);
}

void start_thin_lines(const WidgetHead& head) {
    set_line_width(head, thin_line_width(head));
}

FillRect outline_path(const WidgetHead& head) {
    // A wide line covers width / 2 pixels before its path and the rest after.
    const int width = thin_line_width(head);
    const int left = head.x1 + width / 2;
    const int top = head.y1 + width / 2;
    const int right = head.x2 - (width - 1) / 2;
    const int bottom = head.y2 - (width - 1) / 2;
    return FillRect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void draw_widget_outline(const WidgetHead& head, Drawable target) {
    const FillRect path = outline_path(head);
    XDrawRectangle(head.display, target, head.gc, path.x, path.y, static_cast<unsigned>(path.width),
                   static_cast<unsigned>(path.height));
}

void draw_widget_polyline(const WidgetHead& head, Drawable target, Rgb color,
                          const std::vector<XPoint>& points) {
    if (points.empty()) return;
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    set_line_width(head, scaled(head, 2));
    XDrawLines(head.display, target, head.gc, const_cast<XPoint*>(points.data()),
               static_cast<int>(points.size()), CoordModeOrigin);
    set_line_width(head, thin_line_width(head));
}
