#include "widgets/widget_frame.hpp"

#include <algorithm>
#include <cmath>

#include "kit/colors.hpp"
#include "kit/fonts.hpp"
#include "kit/panels.hpp"
#include "options/themes.hpp"

int TextMetrics::width(std::string_view text) const {
    if (measure) return measure(text);
    return static_cast<int>(text.size()) * 8;
}

TextMetrics text_metrics(XFontStruct* font) {
    if (font == nullptr) return TextMetrics{};
    return TextMetrics{font->ascent, [font](std::string_view text) {
                           return XTextWidth(font, text.data(), static_cast<int>(text.size()));
                       }};
}

int scaled_font_size(int height, double factor, int lowest, int highest) {
    long size = std::lround(height * factor);
    return static_cast<int>(std::clamp<long>(size, lowest, highest));
}

Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb) {
    if (use_bg_rgb || theme == nullptr) return bg_rgb;
    return to_rgb(theme->background);
}

Rgb widget_text_rgb(const Style& style, const Theme* theme) {
    if (style.valid) return style.text_rgb;
    if (theme != nullptr) return to_rgb(theme->text);
    return Rgb{20, 20, 20};
}

short x_coordinate(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<short>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

XFontStruct* widget_font(Display* display, const Style& style, int pixel_size, bool bold) {
    XFontStruct* font = fixed_font(display, pixel_size, bold);
    return font != nullptr ? font : style.font;
}

unsigned long widget_pixel(const WidgetHead& head, Rgb color) {
    return alloc_rgb(head.styles->display, head.styles->screen, color);
}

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

void draw_widget_text(const WidgetHead& head, XFontStruct* font, Rgb color, int x, int baseline,
                      std::string_view text) {
    if (font == nullptr || text.empty()) return;
    XSetFont(head.display, head.gc, font->fid);
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    XDrawString(head.display, head.window, head.gc, x, baseline, text.data(),
                static_cast<int>(text.size()));
}

namespace {

void set_line_width(const WidgetHead& head, int width) {
    XGCValues values;
    values.line_width = width;
    XChangeGC(head.display, head.gc, GCLineWidth, &values);
}

}  // namespace

void draw_widget_polyline(const WidgetHead& head, Rgb color, const std::vector<XPoint>& points) {
    if (points.empty()) return;
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    set_line_width(head, 2);
    XDrawLines(head.display, head.window, head.gc, const_cast<XPoint*>(points.data()),
               static_cast<int>(points.size()), CoordModeOrigin);
    set_line_width(head, 1);
}
