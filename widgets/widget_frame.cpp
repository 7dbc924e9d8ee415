#include "widgets/widget_frame.hpp"

#include "kit/theme_colors.hpp"

PanelColors panel_colors() {
    return PanelColors{theme_rgb_or(&Theme::background, Rgb{255, 255, 255}),
                       theme_rgb_or(&Theme::border, Rgb{225, 225, 225}),
                       theme_rgb_or(&Theme::muted, Rgb{150, 150, 150}),
                       theme_rgb_or(&Theme::panel, Rgb{230, 230, 230})};
}

Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb) {
    if (use_bg_rgb || theme == nullptr) return bg_rgb;
    return to_rgb(theme->background);
}
