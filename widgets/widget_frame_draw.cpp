#include <algorithm>

#include "kit/cards.hpp"
#include "kit/frame_clip.hpp"
#include "kit/panels.hpp"
#include "kit/styles.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"

void paint_widget_panel(const WidgetHead& head, Drawable target, const Style& style, Rgb fill) {
    // Redrawn in part, even the panel stays inside the part.
    if (frame_clip() != nullptr) clip_to_widget(head);
    XSetForeground(head.display, head.gc, widget_pixel(head, fill));
    draw_panel(head.display, target, head.gc, style, fill, true, 1.0, head.x1, head.y1, head.x2,
               head.y2, true);
}

void clip_to_widget(const WidgetHead& head) {
    clip_gc(head.display, head.gc, widget_clip_rectangle(head));
    start_thin_lines(head);
}

void end_widget_clip(const WidgetHead& head) {
    reset_gc_clip(head.display, head.gc);
}

void finish_widget_frame(const WidgetHead& head, Drawable target, const Style& style) {
    XSetForeground(head.display, head.gc, style.frame_pixel);
    if (panel_was_card) {
        panel_was_card = false;
    } else {
        draw_widget_outline(head, target);
    }
    end_widget_clip(head);
    flush_widget(head, target);
}

bool could_show(const FillRect& box) {
    const FramePart* part = frame_clip();
    if (part == nullptr) return true;
    if (box.width <= 0 || box.height <= 0) return false;
    return part->meets(x_rectangle(box));
}

void fill_widget_rect(const WidgetHead& head, Drawable target, const FillRect& rect) {
    if (!could_show(rect)) return;
    XFillRectangle(head.display, target, head.gc, rect.x, rect.y,
                   static_cast<unsigned>(std::max(rect.width, 0)),
                   static_cast<unsigned>(std::max(rect.height, 0)));
}

void outline_widget_rect(const WidgetHead& head, Drawable target, const FillRect& rect,
                         int line_width) {
    // Its four sides, each a line as wide as the GC's.
    const int reach = line_width / 2 + 1;
    const int span_x = rect.width + 2 * reach + 1, span_y = rect.height + 2 * reach + 1;
    const FillRect sides[] = {{rect.x - reach, rect.y - reach, span_x, 2 * reach + 1},
                              {rect.x - reach, rect.y + rect.height - reach, span_x, 2 * reach + 1},
                              {rect.x - reach, rect.y - reach, 2 * reach + 1, span_y},
                              {rect.x + rect.width - reach, rect.y - reach, 2 * reach + 1, span_y}};
    if (std::none_of(std::begin(sides), std::end(sides), could_show)) return;
    XDrawRectangle(head.display, target, head.gc, rect.x, rect.y,
                   static_cast<unsigned>(std::max(rect.width, 0)),
                   static_cast<unsigned>(std::max(rect.height, 0)));
}

void flush_widget(const WidgetHead& head, Drawable target) {
    // A frame composed elsewhere is sent once, whole, by whoever shows it.
    if (target == head.window) XFlush(head.display);
}
