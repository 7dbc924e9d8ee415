#include <algorithm>

#include "kit/panels.hpp"
#include "kit/styles.hpp"
#include "widgets/drawing.hpp"
#include "widgets/widget_frame.hpp"

void paint_widget_panel(const WidgetHead& head, const Style& style, Rgb fill) {
    XSetForeground(head.display, head.gc, widget_pixel(head, fill));
    draw_panel(head.display, head.window, head.gc, style, fill, true, 1.0, head.x1, head.y1,
               head.x2, head.y2, true);
}

void finish_widget_frame(const WidgetHead& head, const Style& style) {
    XSetForeground(head.display, head.gc, style.frame_pixel);
    if (panel_was_card) {
        panel_was_card = false;
    } else {
        XDrawRectangle(head.display, head.window, head.gc, head.x1, head.y1,
                       static_cast<unsigned>(std::max(head.x2 - head.x1, 0)),
                       static_cast<unsigned>(std::max(head.y2 - head.y1, 0)));
    }
    XFlush(head.display);
}

void set_line_width(const WidgetHead& head, int width) {
    XGCValues values;
    values.line_width = width;
    XChangeGC(head.display, head.gc, GCLineWidth, &values);
}

void draw_widget_polyline(const WidgetHead& head, Rgb color, const std::vector<XPoint>& points) {
    if (points.empty()) return;
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    set_line_width(head, 2);
    XDrawLines(head.display, head.window, head.gc, const_cast<XPoint*>(points.data()),
               static_cast<int>(points.size()), CoordModeOrigin);
    set_line_width(head, 1);
}
