#include "widgets/arc_gauge_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "metrics/saturating.hpp"

int arc_angle(double fraction) {
    // A half turn is 11520 units: fraction 0 gives 11520, 0.5 gives 5760 and 1 gives 0.
    return saturating_truncate<int>((1.0 - fraction) * 180 * 64);
}

ArcSpan arc_band_span(double from, double to) {
    constexpr int64_t full_turn = 360 * 64;
    // Angles grow anticlockwise, so the band's left end has the larger one. From 0 to 0.63 this is
    // 11520 against 4262, an extent of 7258. The 64-bit type keeps the difference of two saturated
    // ints from overflowing.
    const int64_t end = arc_angle(from);
    int64_t start = arc_angle(to);
    int64_t extent = end - start;
    // The server draws no more than a full turn; a band of more keeps its
    // fixed end at `from` and becomes a whole ring.
    if (extent > full_turn || extent < -full_turn) {
        // A band from 0 to 3 would start at -23040 with an extent of 34560; it becomes a ring of
        // 23040 that starts at -11520.
        extent = std::clamp(extent, -full_turn, full_turn);
        start = end - extent;
    }
    // X angles have 16 bits: a start beyond a full turn is the same angle
    // a whole number of turns nearer.
    if (start > full_turn || start < -full_turn) start %= full_turn;
    return ArcSpan{static_cast<int>(start), static_cast<int>(extent)};
}

std::vector<GaugeBand> arc_gauge_bands(const XArcGauge& gauge) {
    const double v = gauge.value / 100;
    const double wa = gauge.warn_at / 100;
    const double ca = gauge.crit_at / 100;
    std::vector<GaugeBand> bands{GaugeBand{0.0, std::min(wa, v), gauge.ok_rgb}};
    // The comparison is strict, so a value exactly on the threshold adds no empty amber band,
    // although the percentage already turns amber there.
    if (v > wa) bands.push_back(GaugeBand{wa, std::min(ca, v), gauge.warn_rgb});
    if (v > ca) bands.push_back(GaugeBand{ca, v, gauge.crit_rgb});
    return bands;
}

Rgb arc_gauge_value_rgb(const XArcGauge& gauge) {
    // Tested first, so red wins if the two thresholds are equal.
    if (gauge.value >= gauge.crit_at) return gauge.crit_rgb;
    if (gauge.value < gauge.warn_at) return gauge.ok_rgb;
    return gauge.warn_rgb;
}

ArcGaugeGeometry arc_gauge_geometry(const XArcGauge& gauge) {
    const int w = gauge.x2 - gauge.x1;
    const int h = gauge.y2 - gauge.y1;
    const int half = w / 2;
    auto px = [&gauge](int length) { return scaled(gauge, length); };
    ArcGaugeGeometry geometry;
    geometry.cx = gauge.x1 + half;
    geometry.radius = std::max(std::min(half - px(20), h - px(60)), px(20));
    geometry.cy = gauge.y1 + geometry.radius + px(28);
    geometry.scale_baseline = gauge.y1 + geometry.radius + px(44);
    geometry.value_baseline = geometry.cy - saturating_truncate<int>(0.35 * geometry.radius);
    const double scale = text_scale(gauge, arc_gauge_needs.place);
    geometry.title_size = scaled_font_size(0.033, h, 11, 16, scale);
    geometry.value_size = scaled_font_size(0.2, geometry.radius, 16, 48, scale);
    geometry.scale_size = scaled_font_size(0.08, geometry.radius, 11, 18, scale);
    return geometry;
}

bool percent_inside_arc(const XArcGauge& gauge, const ArcGaugeGeometry& geometry,
                        const TextMetrics& font, int baseline) {
    // Inside the band, which is 14 pixels wide on the circle, 4 pixels clear:
    // across, and at the text's top corners, which come nearest to the band.
    const int room = geometry.radius - scaled(gauge, 7) - scaled(gauge, 4);
    const int width = font.width("100%") + font.overhang;
    const long half = (width + 1) / 2;
    const long rise = geometry.cy - (baseline - font.ascent - font.ink_above);
    const long bottom = baseline + font.descent + font.ink_below;
    return width <= 2 * room && bottom < geometry.cy &&
           half * half + rise * rise <= static_cast<long>(room) * room;
}

int low_percent_baseline(const ArcGaugeGeometry& geometry, const TextMetrics& font) {
    return geometry.cy - 1 - font.descent - font.ink_below;
}

ArcGaugeGeometry fitted_arc_gauge_geometry(const XArcGauge& gauge, const FontSource& fonts) {
    ArcGaugeGeometry geometry = arc_gauge_geometry(gauge);
    auto px = [&gauge](int length) { return scaled(gauge, length); };
    const int w = gauge.x2 - gauge.x1;
    const int r = geometry.radius;
    auto width_of = [](const TextMetrics& font, std::string_view text) {
        return font.width(text) + font.overhang;
    };
    geometry.title_size = fitting_font_size(
        fonts, geometry.title_size, 11, true,
        [&](const TextMetrics& font) { return width_of(font, gauge.title) <= w - 2 * px(8); });
    const int asked = geometry.value_size;
    geometry.value_size = fitting_font_size(fonts, asked, 8, true, [&](const TextMetrics& font) {
        return percent_inside_arc(gauge, geometry, font, geometry.value_baseline);
    });
    if (geometry.value_size == 0) {
        // Lower down, on the arc's ends, the half circle is wider: the
        // percentage sits there alone, without the caption under it.
        geometry.value_size =
            fitting_font_size(fonts, asked, 8, true, [&](const TextMetrics& font) {
                return percent_inside_arc(gauge, geometry, font,
                                          low_percent_baseline(geometry, font));
            });
    }
    // "0" and "100" hang 4 pixels beyond the arc's ends and stay in the panel.
    geometry.scale_size =
        fitting_font_size(fonts, geometry.scale_size, 11, false, [&](const TextMetrics& font) {
            return geometry.cx - r - px(4) >= gauge.x1 + px(1) &&
                   geometry.cx + r + px(4) <= gauge.x2 - px(1) &&
                   width_of(font, gauge.caption) <= w - 2 * px(8) &&
                   font.width("0") + font.width("100") + px(8) <= 2 * r;
        });
    // The percentage is the gauge's figure: without it no other text is shown.
    if (geometry.value_size == 0) geometry.title_size = geometry.scale_size = 0;
    return geometry;
}

namespace {

// Whether the caption's rows meet those of "0" and "100" and, along them,
// it comes closer to either than a space of its font, the least gap that
// reads as two words.
bool caption_crowds_scale(const XArcGauge& gauge, const ArcGaugeLayout& layout,
                          const TextMetrics& scale, const TextMetrics& caption) {
    const int caption_top = layout.caption_baseline - caption.ascent - caption.ink_above;
    const int caption_bottom = layout.caption_baseline + caption.descent + caption.ink_below;
    const int scale_top = layout.scale_baseline - scale.ascent - scale.ink_above;
    const int scale_bottom = layout.scale_baseline + scale.descent + scale.ink_below;
    if (caption_bottom < scale_top || scale_bottom < caption_top) return false;
    const int gap = caption.width(" ") + caption.overhang + scale.overhang;
    const int zero_end = layout.zero_x + scale.width("0");
    const int caption_end = layout.caption_x + caption.width(gauge.caption);
    return layout.caption_x < zero_end + gap || caption_end + gap > layout.hundred_x;
}

}  // namespace

ArcGaugeLayout arc_gauge_layout(const XArcGauge& gauge, const TextMetrics& title,
                                const TextMetrics& value, const TextMetrics& scale,
                                const TextMetrics& caption) {
    ArcGaugeLayout layout;
    const ArcGaugeGeometry& geometry = layout.geometry = arc_gauge_geometry(gauge);
    layout.bands = arc_gauge_bands(gauge);
    layout.value_rgb = arc_gauge_value_rgb(gauge);
    const int r = geometry.radius;
    auto px = [&gauge](int length) { return scaled(gauge, length); };
    layout.title_x = gauge.x1 + px(8);
    layout.title_baseline = gauge.y1 + title.ascent + px(4);
    // "0" and "100" stand below the arc's ends, however tall their font.
    layout.scale_baseline =
        std::max(geometry.scale_baseline, geometry.cy + 1 + scale.ascent + scale.ink_above);
    layout.zero_x = geometry.cx - r - px(4);
    layout.hundred_x = geometry.cx + r + px(4) - scale.width("100");
    layout.percent = fixed_text(gauge.value, 0, 15, "%");
    layout.percent_x = geometry.cx - value.width(layout.percent) / 2;
    layout.percent_baseline = geometry.value_baseline;
    if (!percent_inside_arc(gauge, geometry, value, geometry.value_baseline)) {
        layout.percent_baseline = low_percent_baseline(geometry, value);
        layout.caption_shown = false;
    }
    layout.caption_x = geometry.cx - caption.width(gauge.caption) / 2;
    // 10 pixels under the percentage's baseline, or further where a tall
    // percentage font reaches lower.
    layout.caption_baseline =
        geometry.value_baseline + caption.ascent +
        std::max(px(10), value.descent + value.ink_below + caption.ink_above + 1);
    if (caption_crowds_scale(gauge, layout, scale, caption)) layout.caption_shown = false;
    return layout;
}

void fit_fonts(const XArcGauge& gauge, const FontSource& fonts) {
    const ArcGaugeGeometry sizes = fitted_arc_gauge_geometry(gauge, fonts);
    fonts(sizes.title_size, true);
    fonts(sizes.value_size, true);
    fonts(sizes.scale_size, false);
}
