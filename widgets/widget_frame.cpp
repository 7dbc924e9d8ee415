#include "widgets/widget_frame.hpp"

#include <algorithm>
#include <cmath>

#include "kit/theme_colors.hpp"

Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb) {
    if (use_bg_rgb || theme == nullptr) return bg_rgb;
    return to_rgb(theme->background);
}

short x_coordinate(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<short>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}
