/*
 * Gives the widgets the metrics, sizes, colours and strings of their text. A source from
 * widget_fonts loads a size or falls back to the style's font, and fitting_font_size steps down
 * through such a source, measuring each font with text_metrics until the caller's test passes. The
 * metrics' width function keeps a pointer to the font, so it works only while that font stays
 * loaded.
 */
#include "widgets/widget_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "kit/contrast.hpp"
#include "kit/fonts.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"

TextMetrics text_metrics(const XFontStruct* font) {
    if (font == nullptr) return TextMetrics{};
    TextMetrics metrics;
    metrics.ascent = font->ascent;
    metrics.descent = font->descent;
    metrics.ink_above = std::max(0, font->max_bounds.ascent - font->ascent);
    metrics.ink_below = std::max(0, font->max_bounds.descent - font->descent);
    // The worst case on either side: ink left of the origin, or past the narrowest advance.
    // Bearings of -2 and 9 with a least width of 6 give max(0, 2, 3) = 3.
    metrics.overhang = std::max({0, -static_cast<int>(font->min_bounds.lbearing),
                                 font->max_bounds.rbearing - font->min_bounds.width});
    // XTextWidth does not write through the font; its parameter is not const.
    auto* measured = const_cast<XFontStruct*>(font);
    metrics.width = [measured](std::string_view text) {
        return XTextWidth(measured, text.data(), static_cast<int>(text.size()));
    };
    return metrics;
}

// The limits grow with the scale but the extent does not: 0.1 of 300 is 30, held to 24 by a
// highest of 12 at scale 2.
int scaled_font_size(double factor, int extent, int lowest, int highest, double scale) {
    int size = static_cast<int>(std::lround(factor * extent));
    return std::clamp(size, static_cast<int>(std::lround(lowest * scale)),
                      static_cast<int>(std::lround(highest * scale)));
}

// The smaller growth of the two sides counts, and the result never drops below the head's scale: a
// 100 by 50 design at 300 by 100 gives 2 at scale 1, but 3 at scale 3. The design's sides must not
// be zero.
double text_scale(const WidgetHead& head, const WidgetRect& design) {
    const double width = static_cast<double>(head.x2 - head.x1) / (design.x2 - design.x1);
    const double height = static_cast<double>(head.y2 - head.y1) / (design.y2 - design.y1);
    const double growth = std::min(width, height) / head.scale;
    return growth > 1.0 ? head.scale * growth : head.scale;
}

XFontStruct* widget_font(Display* display, const Style& style, int pixel_size, bool bold) {
    if (pixel_size <= 0) return nullptr;
    XFontStruct* font = fixed_font(display, pixel_size, bold);
    return font != nullptr ? font : style.font;
}

FontSource widget_fonts(const WidgetHead& head, const Style& style) {
    return [display = head.display, style](int pixel_size, bool bold) -> const XFontStruct* {
        return widget_font(display, style, pixel_size, bold);
    };
}

int fitting_font_size(const FontSource& fonts, int largest, int smallest, bool bold,
                      const std::function<bool(const TextMetrics&)>& fits) {
    bool any_font = false;
    for (int size = largest; size >= smallest && size > 0; --size) {
        const XFontStruct* font = fonts(size, bold);
        if (font == nullptr) continue;
        any_font = true;
        if (fits(text_metrics(font))) return size;
    }
    // 0 means fonts were found but none fits; without any font there was nothing to measure, so
    // the largest size stands.
    return any_font ? 0 : largest;
}

TextMetrics left_out_text_metrics() {
    TextMetrics metrics;
    metrics.width = [](std::string_view) { return 0; };
    return metrics;
}

Rgb widget_text_rgb(const Style& style) {
    if (style.valid) return style.text_rgb;
    return theme_rgb_or(&Theme::text, Rgb{20, 20, 20});
}

Rgb secondary_text_rgb() {
    return readable_or(&ReadablePalette::secondary, Rgb{100, 100, 100});
}

std::string fixed_text(double value, int decimals, size_t limit, std::string_view suffix) {
    // The largest double in fixed notation, with a sign and the decimals.
    std::array<char, 320 + 32> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed, std::clamp(decimals, 0, 32));
    std::string text(digits.data(), written.ptr);
    text += suffix;
    // The limit counts the suffix too, which is cut first: "12.5%" at limit 4 becomes "12.5".
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::string format_text(size_t limit, const char* format, ...) {
    // The widgets' texts fit on the stack; a longer limit takes the heap.
    std::array<char, 128> small;
    std::vector<char> large;
    char* buffer = small.data();
    if (limit + 1 > small.size()) {
        large.resize(limit + 1);
        buffer = large.data();
    }
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(buffer, limit + 1, format, arguments);
    va_end(arguments);
    if (written < 0) return {};
    // vsnprintf returns the length the whole text would have had, so a cut text must be held to
    // the limit to stay within the buffer.
    return std::string(buffer, std::min(static_cast<size_t>(written), limit));
}
