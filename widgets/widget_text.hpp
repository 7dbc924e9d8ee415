#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

struct Style;

// Text in the widgets: measuring it, its fonts by pixel size, its colours,
// and drawing it.

// What a layout needs to know about a font: its ascent and descent and the
// width of a text. Without a font a layout still counts 8 pixels per
// character, an ascent of 11 and a descent of 2. The ink of its glyphs may
// reach above the ascent and below the descent, and past the text's width
// on either side by the overhang.
struct TextMetrics {
    int ascent = 11;
    int descent = 2;
    std::function<int(std::string_view)> width = [](std::string_view text) {
        return 8 * static_cast<int>(text.size());
    };
    int ink_above = 0;
    int ink_below = 0;
    int overhang = 0;
};

// The metrics of a loaded font, or the fallback for a missing one.
TextMetrics text_metrics(const XFontStruct* font);

// A font's pixel size: factor x extent rounded half away from zero, then
// held within lowest..highest, limits that grow with the scale.
int scaled_font_size(double factor, int extent, int lowest, int highest, double scale = 1.0);

// The scale a widget's font sizes are worked out at: its own, grown with
// its box where the box is larger than its place in the design (at that
// scale) in both directions, by the lesser of the two ratios, so that the
// texts of a large window keep their proportion to their boxes. Exactly the
// widget's scale at its own place.
double text_scale(const WidgetHead& head, const WidgetRect& design);

// fixed_font at that size, or the style's font when none loads (may be null).
// A size of 0 stands for a text left out: no font.
XFontStruct* widget_font(Display* display, const Style& style, int pixel_size, bool bold);

// The font a widget would draw a text with at a pixel size and weight (may
// be null), so that a layout can measure texts before it picks a size.
using FontSource = std::function<const XFontStruct*(int pixel_size, bool bold)>;

// The widget's fonts: widget_font with its display and style.
FontSource widget_fonts(const WidgetHead& head, const Style& style);

// The largest pixel size from `largest` down to `smallest` whose font the
// test accepts (widgets whose texts have nowhere else to go take their
// least size at scale 1 for `smallest`, so a figure stays readable rather
// than left out at a larger scale), measured with the font really loaded at that size; 0 when
// none is accepted (the text is left out). Where no font loads at all the
// largest size is kept: there is nothing to measure, and nothing is drawn.
int fitting_font_size(const FontSource& fonts, int largest, int smallest, bool bold,
                      const std::function<bool(const TextMetrics&)>& fits);

// The metrics of a text left out for want of room: it takes none.
TextMetrics left_out_text_metrics();

// Widget text: the style's text colour, else the theme's, else near-black.
Rgb widget_text_rgb(const Style& style);

// The colour of secondary texts (labels, scale ends, captions): grey, or
// the theme's readable one under PANELKIT_CONTRAST=high.
Rgb secondary_text_rgb();

// A number with that many decimals and the suffix after it, as "%.*f"
// prints it (the suffix as such), cut to at most `limit` characters as
// format_text cuts it, without parsing a format.
std::string fixed_text(double value, int decimals, size_t limit, std::string_view suffix = {});

// printf-style formatting into a string of at most `limit` characters.
std::string format_text(size_t limit, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
