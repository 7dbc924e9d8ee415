/*
 * Records a widget's frame into a display list clipped to the widget. The panel goes in first and
 * reports whether it became a card; the caller passes that answer on to the outline, which adds
 * nothing over a card.
 */
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "kit/panels.hpp"
#include "kit/styles.hpp"
#include "kit/x_rect.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"

DisplayList widget_list(const WidgetHead& head) {
    DisplayList list;
    list.clip = rect_of(widget_clip_rectangle(head));
    return list;
}

bool add_widget_panel(DisplayList& list, const WidgetHead& head, const Style& style, Rgb fill) {
    // With x1 10 and x2 110 the width is 100, so the panel fills columns 10 to 109 and an outline
    // one pixel wide has its right edge on column 110.
    const int width = head.x2 - head.x1, height = head.y2 - head.y1;
    const Rect rect{head.x1, head.y1, width, height};
    const unsigned long pixel = widget_pixel(head, fill);
    if (!card_possible(head.display, width, height)) {
        add_fill(list, pixel, rect, false);
        return false;
    }
    const PanelCard colours = panel_card(style, fill, true, width, height);
    add_card(list,
             card_request(head.x1, head.y1, head.x2, head.y2, colours.radius, colours.top,
                          colours.bottom, colours.border, 1.0),
             pixel, rect);
    return true;
}

void add_widget_outline(DisplayList& list, const WidgetHead& head, const Style& style,
                        bool panel_was_a_card) {
    if (panel_was_a_card) return;
    add_outline(list, style.frame_pixel, outline_path(head), thin_line_width(head));
}
