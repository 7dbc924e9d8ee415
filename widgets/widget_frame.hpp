#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string_view>
#include <vector>

#include "kit/rgb.hpp"
#include "kit/styles.hpp"
#include "widgets/widget.hpp"

struct Theme;

// What a layout needs to know of a font. A text whose font is missing is
// not drawn but still takes room: an ascent of 11 and 8 pixels a character.
struct TextMetrics {
    int ascent = 11;
    std::function<int(std::string_view)> measure;  // empty: 8 pixels a character

    int width(std::string_view text) const;
};

// The metrics of an X core font; the fallback for null.
TextMetrics text_metrics(XFontStruct* font);

// A font's pixel size for a widget of the given height: round(height ×
// factor), kept within lowest..highest.
int scaled_font_size(int height, double factor, int lowest, int highest);

// The panel colour: the theme's background unless the widget insists on
// its own bg_rgb or no theme is selected.
Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb);

// The colour of a widget's main texts: the style's, else the theme's, else
// near-black.
Rgb widget_text_rgb(const Style& style, const Theme* theme);

// A coordinate truncated toward zero and kept within the 16 bits of an X
// point; NaN gives 0.
short x_coordinate(double value);

// Drawing steps every widget shares.

// The misc-fixed font of that size, else the style's font (maybe null).
XFontStruct* widget_font(Display* display, const Style& style, int pixel_size, bool bold);

// Sets the foreground to fill and paints the widget's panel.
void paint_widget_panel(const WidgetHead& head, const Style& style, Rgb fill);

// The square outline (unless the panel was a card, which has its own
// border) and the flush that end every widget's draw.
void finish_widget_frame(const WidgetHead& head, const Style& style);

// Draws text in that font and colour; nothing when the font is missing.
void draw_widget_text(const WidgetHead& head, XFontStruct* font, Rgb color, int x, int baseline,
                      std::string_view text);

unsigned long widget_pixel(const WidgetHead& head, Rgb color);

// Draws the points as one polyline of width 2 in that colour; the GC's line
// width is 1 again afterwards.
void draw_widget_polyline(const WidgetHead& head, Rgb color, const std::vector<XPoint>& points);
