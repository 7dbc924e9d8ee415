#include "widgets/widget_lines.hpp"

void set_line_width(const WidgetHead& head, int width) {
    XGCValues values;
    values.line_width = width;
    XChangeGC(head.display, head.gc, GCLineWidth, &values);
}

void draw_widget_polyline(const WidgetHead& head, Drawable target, Rgb color,
                          const std::vector<XPoint>& points) {
    if (points.empty()) return;
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    set_line_width(head, 2);
    XDrawLines(head.display, target, head.gc, const_cast<XPoint*>(points.data()),
               static_cast<int>(points.size()), CoordModeOrigin);
    set_line_width(head, 1);
}
