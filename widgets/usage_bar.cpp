#include "widgets/usage_bar.hpp"

#include <algorithm>

#include "kit/colors.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "metrics/saturating.hpp"
#include "widgets/widget_frame.hpp"

namespace {

constexpr int segment_count = 48;

double fill_ratio(double value, double max_value) {
    return max_value > 0.0 ? value / max_value : 0.0;
}

}  // namespace

XUsageBar make_usage_bar(const WidgetHead& place) {
    XUsageBar bar;
    static_cast<WidgetHead&>(bar) = named_head(place, "XUsageBar", "CPU");
    bar.bg_rgb = theme_rgb_or(&Theme::background, Rgb{255, 255, 255});
    bar.muted_rgb = theme_rgb_or(&Theme::muted, Rgb{150, 150, 150});
    bar.track_rgb = theme_rgb_or(&Theme::panel, Rgb{230, 230, 230});
    return bar;
}

Rgb usage_bar_panel_rgb(const XUsageBar& bar) {
    return widget_fill(current_theme, bar.bg_rgb, bar.use_bg_rgb);
}

UsageBarSizes usage_bar_sizes(const XUsageBar& bar) {
    const int h = bar.y2 - bar.y1;
    UsageBarSizes sizes;
    sizes.bar_height = std::max(h - 16, 8);
    sizes.bar_top = bar.y1 + (h - sizes.bar_height) / 2;
    sizes.font_size = scaled_font_size(0.45, sizes.bar_height, 11, 40);
    return sizes;
}

UsageBarLayout layout_usage_bar(const XUsageBar& bar, const TextMetrics& font) {
    UsageBarLayout layout;
    layout.sizes = usage_bar_sizes(bar);
    const int bh = layout.sizes.bar_height;
    layout.text_baseline = layout.sizes.bar_top + (bh + font.ascent - font.descent) / 2;
    layout.percent = format_text(15, "%.0f%%", fill_ratio(bar.value, bar.max_value) * 100.0);
    const int percent_width = font.width(layout.percent);
    layout.title_x = bar.x1 + 8;
    layout.percent_x = bar.x2 - 8 - percent_width;
    // The track starts 8 pixels after the title and ends 8 before the percentage.
    const int bx = bar.x1 + font.width(bar.title) + 16;
    const int bw = std::max(bar.x2 - 16 - percent_width - bx, 10);
    layout.track = FillRect{bx, layout.sizes.bar_top, bw, bh};
    return layout;
}

Rgb usage_gradient_rgb(double position) {
    const double q = position;
    if (q >= 1.0) return Rgb{220, 40, 30};
    if (q <= 0.0) return Rgb{0, 180, 40};
    if (q < 0.6) {
        double t = q / 0.6;
        return Rgb{saturating_truncate<int>(210 * t), saturating_truncate<int>(180 - 10 * t), 40};
    }
    double t = (q - 0.6) / 0.4;
    return Rgb{saturating_truncate<int>(210 + 10 * t), saturating_truncate<int>(170 - 130 * t),
               saturating_truncate<int>(40 - 10 * t)};
}

std::vector<BarSegment> usage_bar_segments(const FillRect& track, double value, double max_value) {
    const double ratio = fill_ratio(value, max_value);
    const long filled = saturating_truncate<int>(track.width * ratio);
    std::vector<BarSegment> segments;
    for (int i = 0; i < segment_count; ++i) {
        const long a = i * filled / segment_count;
        const long b = (i + 1) * filled / segment_count;
        if (b - a <= 0) continue;
        // The colour is taken at the segment's left end, as a fraction of the full bar.
        const double position = static_cast<double>(i) / segment_count * ratio;
        segments.push_back(BarSegment{
            FillRect{track.x + static_cast<int>(a), track.y, static_cast<int>(b - a), track.height},
            usage_gradient_rgb(position)});
    }
    return segments;
}

void XUsageBar::draw() const {
    if (!visible) return;
    const Style style = widget_style(*this);
    paint_widget_panel(*this, style, usage_bar_panel_rgb(*this));

    const UsageBarSizes sizes = usage_bar_sizes(*this);
    XFontStruct* font = widget_font(display, style, sizes.font_size, true);
    const UsageBarLayout layout = layout_usage_bar(*this, text_metrics(font));
    const Rgb text = widget_text_rgb(style);
    draw_text(*this, font, text, layout.title_x, layout.text_baseline, title);
    draw_text(*this, font, text, layout.percent_x, layout.text_baseline, layout.percent);

    const FillRect& track = layout.track;
    XSetForeground(display, gc, widget_pixel(*this, track_rgb));
    XFillRectangle(display, window, gc, track.x, track.y, track.width, track.height);
    for (const BarSegment& segment : usage_bar_segments(track, value, max_value)) {
        XSetForeground(display, gc, widget_pixel(*this, segment.rgb));
        XFillRectangle(display, window, gc, segment.rect.x, segment.rect.y, segment.rect.width,
                       segment.rect.height);
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    XDrawRectangle(display, window, gc, track.x, track.y, track.width, track.height);

    finish_widget_frame(*this, style);
}
