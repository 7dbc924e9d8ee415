/*
 * Holds one process-wide set of numbers that shape panels: a theme fills it in, a scale stretches
 * its lengths, and corner_radius turns it into the radius of one panel. The scale is stored beside
 * the lengths rather than multiplied into them, so theme and scale can be applied in either order
 * and again later.
 */
#include "kit/look.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/contrast.hpp"
#include "kit/theme_colors.hpp"
#include "options/contrast.hpp"

namespace {

bool rounding_vetoed() {
    const char* value = std::getenv("PANELKIT_ROUNDED");
    return value != nullptr && (std::strcmp(value, "0") == 0 || std::strcmp(value, "off") == 0);
}

}  // namespace

Look& current_look() {
    static Look look;
    return look;
}

void apply_theme_look(const Theme* theme) {
    Look& look = current_look();
    // Cleared first, so that no palette of an earlier call outlives a change of theme or contrast.
    // The palette is settled even when the return below leaves the other fields as they were.
    look.readable.reset();
    if (contrast_mode() == Contrast::high) look.readable = readable_palette(theme);
    if (theme == nullptr || rounding_vetoed()) return;
    look.rounded = true;
    look.radius_scale_large = 1.1;
    look.radius_scale_small = 0.5;
    look.radius_base = 16;
    look.card_border_width = 1;
    look.shadow_offset_y = 6;
    look.shadow_blur = 16;
    look.shadow_strength = theme->dark ? 0.45 : 0.18;
    look.top_lighten = 0.07;
    look.bottom_darken = 0.05;
    look.backdrop_rgb = to_rgb(theme->background);
}

void scale_look(double scale) {
    current_look().scale = scale;
}

int32_t look_length(const Look& look, int32_t length) {
    return static_cast<int32_t>(std::lround(length * look.scale));
}

bool rounding_active() {
    return current_look().rounded && !rounding_vetoed();
}

int corner_radius(int font_height, int width, int height) {
    const Look& look = current_look();
    const double scale = look.scale;
    // At scale 1 with a 13-pixel font the base is 16: a 400x100 panel gets 17.6, rounded to 18,
    // and a 100x10 one 8, cut to 5, half its height.
    int base =
        std::min(std::max(font_height, look_length(look, look.radius_base)), look_length(look, 40));
    double factor = (height > 89 * scale || width > 299 * scale) ? look.radius_scale_large
                                                                 : look.radius_scale_small;
    int radius = static_cast<int>(std::lround(base * factor));
    radius = std::min(radius, std::min(width, height) / 2);
    return std::max(radius, 0);
}
