/*
 * Works out a panel's colours and its clip rectangle from the theme and the widget's corners,
 * without drawing anything.
 */
#include "widgets/widget_frame.hpp"

#include <algorithm>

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

XRectangle widget_clip_rectangle(const WidgetHead& head) {
    const short left = clamp16(head.x1), top = clamp16(head.y1);
    // Both end pixels count: x1 = 10 and x2 = 109 give 99 + 1 = 100 columns. Reversed corners
    // still leave an extent of 1.
    return XRectangle{left, top, clamp16_extent(std::max(clamp16(head.x2) - left, 0) + 1),
                      clamp16_extent(std::max(clamp16(head.y2) - top, 0) + 1)};
}
