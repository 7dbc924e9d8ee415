#pragma once

// What the widgets share when they draw: text measurement, fonts by pixel
// size, and text colours.

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <string_view>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

struct Style;

// What a layout needs to know about a font: its ascent and descent and the
// width of a text. Without a font a layout still counts 8 pixels per
// character, an ascent of 11 and a descent of 2.
struct TextMetrics {
    int ascent = 11;
    int descent = 2;
    std::function<int(std::string_view)> width = [](std::string_view text) {
        return 8 * static_cast<int>(text.size());
    };
};

// The metrics of a loaded font, or the fallback for a missing one.
TextMetrics text_metrics(const XFontStruct* font);

// A font's pixel size: factor x extent rounded half away from zero, then
// held within lowest..highest.
int scaled_font_size(double factor, int extent, int lowest, int highest);

// fixed_font at that size, or the style's font when none loads (may be null).
XFontStruct* widget_font(Display* display, const Style& style, int pixel_size, bool bold);

// The widget's style from its registry, or the blank style without one.
Style widget_style(const WidgetHead& head);

// Widget text: the style's text colour, else the theme's, else near-black.
Rgb widget_text_rgb(const Style& style);

// The grey of secondary texts (labels, scale ends, captions).
constexpr Rgb secondary_text_rgb{100, 100, 100};

// A rectangle to fill: left, top, width and height.
struct FillRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FillRect&, const FillRect&) = default;
};

// A card to draw: its edges, corner radius and colours.
struct CardShape {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int radius = 0;
    Rgb top;
    Rgb bottom;
    Rgb border;

    friend bool operator==(const CardShape&, const CardShape&) = default;
};

// printf-style formatting into a string of at most `limit` characters.
std::string format_text(size_t limit, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The pixel of a colour, allocated on the style registry's display and screen.
unsigned long widget_pixel(const WidgetHead& head, Rgb rgb);

// Draws text into the widget's window at a baseline, in the font and
// colour, unless the font is missing or the text empty.
void draw_text(const WidgetHead& head, const XFontStruct* font, Rgb rgb, int x, int baseline,
               const std::string& text);
