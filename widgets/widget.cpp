/*
 * Fills the head that widgets share and answers style, colour and length questions from it. The
 * head keeps a pointer to the registry, which must outlive its use; without one, the style is
 * blank and colours come from the head's own display and screen.
 */
#include "widgets/widget.hpp"

#include <cmath>

#include "kit/colors.hpp"
#include "kit/styles.hpp"

WidgetHead widget_place(StyleRegistry& styles, const WidgetRect& rect, double scale) {
    WidgetHead head;
    head.display = styles.display;
    head.screen = styles.screen;
    head.window = styles.window;
    head.gc = styles.gc;
    head.styles = &styles;
    move_widget(head, rect);
    head.scale = scale;
    return head;
}

void move_widget(WidgetHead& head, const WidgetRect& rect) {
    head.x1 = rect.x1;
    head.y1 = rect.y1;
    head.x2 = rect.x2;
    head.y2 = rect.y2;
}

int scaled(const WidgetHead& head, int length) {
    // At scale 1.5, a length of 3 gives 4.5 and so 5.
    return static_cast<int>(std::lround(length * head.scale));
}

Style widget_style(const WidgetHead& head) {
    if (head.styles == nullptr) return Style{};
    return lookup_style(*head.styles, head.style_name);
}

unsigned long widget_pixel(const WidgetHead& head, Rgb rgb) {
    if (head.styles == nullptr) return alloc_rgb(head.display, head.screen, rgb);
    return alloc_rgb(head.styles->display, head.styles->screen, rgb);
}
