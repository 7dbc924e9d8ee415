#include "widgets/widget_frame.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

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
    auto coordinate = [](int32_t value) {
        return std::clamp<int32_t>(value, std::numeric_limits<short>::min(),
                                   std::numeric_limits<short>::max());
    };
    auto extent = [](int32_t from, int32_t to) {
        return static_cast<unsigned short>(
            std::min(std::max(to - from, 0) + 1,
                     static_cast<int32_t>(std::numeric_limits<unsigned short>::max())));
    };
    const int32_t left = coordinate(head.x1);
    const int32_t top = coordinate(head.y1);
    return XRectangle{static_cast<short>(left), static_cast<short>(top),
                      extent(left, coordinate(head.x2)), extent(top, coordinate(head.y2))};
}
