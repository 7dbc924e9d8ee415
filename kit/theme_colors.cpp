/*
 * Reads theme colours through a member pointer, so one function serves different slots.
 */
#include "kit/theme_colors.hpp"

Rgb to_rgb(ThemeColor color) {
    return Rgb{color.red, color.green, color.blue};
}

Rgb theme_rgb_or(ThemeColor Theme::*slot, Rgb fallback) {
    if (current_theme == nullptr || slot == nullptr) return fallback;
    return to_rgb(current_theme->*slot);
}
