/*
 * Works out the usage bar's sizes, places and colours without drawing. The box alone gives the
 * bar's height and the font size to ask for; fitting then lowers that size, or drops the title,
 * until the texts leave the track enough room. The layout has to be given the metrics and the
 * title flag that came out of the fitting, as its own geometry still holds the size asked for.
 */
#include "widgets/usage_bar_layout.hpp"

#include <algorithm>
#include <string_view>

#include "kit/contrast.hpp"
#include "metrics/saturating.hpp"
#include "options/themes.hpp"
#include "widgets/time_by_kind.hpp"
#include "widgets/widget_frame.hpp"

namespace {

constexpr int segment_count = 48;

// Feeds both the fill and the percentage. A maximum of zero or less counts as an empty bar.
double fill_ratio(double value, double max_value) {
    return max_value > 0.0 ? value / max_value : 0.0;
}

}  // namespace

Rgb usage_bar_panel_rgb(const XUsageBar& bar) {
    return widget_fill(current_theme, bar.bg_rgb, bar.use_bg_rgb);
}

// Two straight blends that meet at 0.6 in (210, 170, 40), so no step shows there. At 0.3 the first
// is half way: (105, 175, 40).
Rgb usage_gradient_rgb(double position) {
    if (const ReadablePalette* palette = high_contrast_palette())
        return level_gradient_rgb(palette->levels, position);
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

// Neighbouring pieces share their edge, so they cover the filled width without gaps. A track 480
// wide at 50 of 100 fills 240 pixels, 5 to a piece; piece 24 starts at 120 and takes the colour at
// 0.25.
std::vector<BarSegment> usage_bar_segments(const Rect& track, double value, double max_value) {
    const double ratio = fill_ratio(value, max_value);
    const long filled = saturating_truncate<int>(track.width * ratio);
    std::vector<BarSegment> segments;
    for (int i = 0; i < segment_count; ++i) {
        const long a = i * filled / segment_count;
        const long b = (i + 1) * filled / segment_count;
        // A fill under 48 pixels leaves some pieces without width; a zero or negative value leaves
        // no pieces.
        if (b - a <= 0) continue;
        // The colour is taken at the segment's left end, as a fraction of the full bar.
        const double position = static_cast<double>(i) / segment_count * ratio;
        segments.push_back(BarSegment{
            Rect{track.x + static_cast<int>(a), track.y, static_cast<int>(b - a), track.height},
            usage_gradient_rgb(position)});
    }
    return segments;
}

UsageBarGeometry usage_bar_geometry(const XUsageBar& bar) {
    const int h = bar.y2 - bar.y1;
    UsageBarGeometry geometry;
    // At scale 1 a box 84 high gives a bar of 68, 8 pixels from either edge; a very low box still
    // gets 8.
    geometry.bar_height = std::max(h - scaled(bar, 16), scaled(bar, 8));
    geometry.bar_top = bar.y1 + (h - geometry.bar_height) / 2;
    geometry.font_size =
        scaled_font_size(0.45, geometry.bar_height, 11, 40, text_scale(bar, usage_bar_needs.place));
    return geometry;
}

UsageBarFont fitted_usage_bar_font(const XUsageBar& bar, const FontSource& fonts) {
    const UsageBarGeometry geometry = usage_bar_geometry(bar);
    const int w = bar.x2 - bar.x1;
    // Measures "100%" whatever the value is now, so the font size does not change as the usage
    // does. The 32 pixels are the two margins and the two gaps beside the track, and a quarter of
    // the width is kept for the track itself.
    auto fits = [&](const TextMetrics& font, std::string_view title) {
        const int texts = font.width(title) + font.width("100%") + 2 * font.overhang;
        return font.ascent + font.descent <= geometry.bar_height &&
               texts + scaled(bar, 32) + w / 4 <= w;
    };
    const int size =
        fitting_font_size(fonts, geometry.font_size, 11, true,
                          [&](const TextMetrics& font) { return fits(font, bar.title); });
    if (size != 0) return UsageBarFont{size, true};
    // The percentage is the bar's figure: it stays, smaller, after the title.
    return UsageBarFont{fitting_font_size(fonts, geometry.font_size, 8, true,
                                          [&](const TextMetrics& font) { return fits(font, {}); }),
                        false};
}

int fitted_usage_bar_font_size(const XUsageBar& bar, const FontSource& fonts) {
    return fitted_usage_bar_font(bar, fonts).size;
}

UsageBarLayout usage_bar_layout(const XUsageBar& bar, const TextMetrics& font, bool title) {
    UsageBarLayout layout;
    layout.title_shown = title;
    layout.geometry = usage_bar_geometry(bar);
    const int bh = layout.geometry.bar_height;
    // Centres ascent and descent together: in a bar of 68 with ascent 24 and descent 6, the
    // baseline lies 43 below the bar's top.
    layout.text_baseline = layout.geometry.bar_top + (bh + font.ascent - font.descent) / 2;
    layout.percent = fixed_text(fill_ratio(bar.value, bar.max_value) * 100.0, 0, 15, "%");
    const int percent_width = font.width(layout.percent);
    auto px = [&bar](int length) { return scaled(bar, length); };
    layout.title_x = bar.x1 + px(8);
    layout.percent_x = bar.x2 - px(8) - percent_width;
    // The track starts 8 pixels after the title and ends 8 before the percentage.
    const int bx = title ? bar.x1 + font.width(bar.title) + px(16) : bar.x1 + px(8);
    // At scale 1, a box from 352 to 1008 with a title of 90 and a percentage of 50 gives a track
    // from 458 to 942, with the percentage at 950. The width follows the current percentage text,
    // so the track shortens when that text grows.
    const int bw = std::max(bar.x2 - px(16) - percent_width - bx, px(10));
    layout.track = Rect{bx, layout.geometry.bar_top, bw, bh};
    // The kinds fill the track from their own shares; the percentage still comes from the value.
    if (bar.by_kind) {
        for (const KindSegment& segment :
             kind_segments(layout.track, bar.kinds, bar.kind_colours, kind_gap(bar), false))
            layout.segments.push_back(BarSegment{segment.rect, segment.rgb});
    } else {
        layout.segments = usage_bar_segments(layout.track, bar.value, bar.max_value);
    }
    return layout;
}

// Same size and bold weight as the draw asks for, so the font loaded ahead is the one used.
void fit_fonts(const XUsageBar& bar, const FontSource& fonts) {
    fonts(fitted_usage_bar_font(bar, fonts).size, true);
}
