#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <utility>

#include "kit/rect.hpp"
#include "kit/rgb.hpp"

struct Style;
struct StyleRegistry;

// The fields every widget record begins with. The rectangle is left, top,
// right and bottom; a widget that is not visible draws nothing. Its draw
// targets `window` or a drawable given to it: a window or pixmap of the same
// screen, depth and size, in window coordinates.
struct WidgetHead {
    Display* display = nullptr;
    int32_t screen = 0;
    Window window = 0;
    GC gc = nullptr;
    StyleRegistry* styles = nullptr;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    std::string kind;
    std::string title;
    std::string style_name;
    bool visible = true;
    double scale = 1.0;  // of every length the widget draws with but its rectangle
};

// A widget's rectangle: left, top, right and bottom.
struct WidgetRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    friend bool operator==(const WidgetRect&, const WidgetRect&) = default;
};

// The pixels the widget's rectangle covers, its outline's right column and
// bottom row included, as a Rect to intersect and compare with others.
inline Rect rect_of(const WidgetRect& rect) {
    return rect_between(rect.x1, rect.y1, static_cast<long>(rect.x2) + 1,
                        static_cast<long>(rect.y2) + 1);
}

// A widget's head at its rectangle and scale, sharing the registry's
// connection, window, GC and styles.
WidgetHead widget_place(StyleRegistry& styles, const WidgetRect& rect, double scale = 1.0);

// Moves the widget to the rectangle.
void move_widget(WidgetHead& head, const WidgetRect& rect);

// A length of the design at scale 1 at the widget's scale, rounded to whole
// pixels (halves away from zero).
int scaled(const WidgetHead& head, int length);

// The head at `place` with its class name and title, shown, and drawing
// with the registry's default style.
inline WidgetHead named_head(WidgetHead place, std::string kind, std::string title) {
    place.kind = std::move(kind);
    place.title = std::move(title);
    place.style_name.clear();
    place.visible = true;
    return place;
}

// The widget's style from its registry, or the blank style without one.
Style widget_style(const WidgetHead& head);

// The pixel of a colour, allocated on the style registry's display and screen.
unsigned long widget_pixel(const WidgetHead& head, Rgb rgb);
