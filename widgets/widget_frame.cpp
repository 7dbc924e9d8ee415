#include "widgets/widget_frame.hpp"

#include "kit/theme_colors.hpp"
#include "metrics/saturating.hpp"

Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb) {
    if (use_bg_rgb || theme == nullptr) return bg_rgb;
    return to_rgb(theme->background);
}

short x_coordinate(double value) {
    return saturating_truncate<short>(value);
}
