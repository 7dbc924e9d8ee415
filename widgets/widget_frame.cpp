#include "widgets/widget_frame.hpp"

#include <algorithm>
#include <cmath>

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
