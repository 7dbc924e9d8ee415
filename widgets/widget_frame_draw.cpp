#include <algorithm>

#include "kit/panels.hpp"
#include "kit/styles.hpp"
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
