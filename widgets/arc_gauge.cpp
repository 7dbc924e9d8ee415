#include "widgets/arc_gauge.hpp"

#include <algorithm>

#include "kit/colors.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "metrics/saturating.hpp"
#include "widgets/widget_frame.hpp"

namespace {

constexpr int band_width = 14;

}  // namespace

XArcGauge make_arc_gauge(const WidgetHead& place) {
    XArcGauge gauge;
    static_cast<WidgetHead&>(gauge) = named_head(place, "XArcGauge", "CPU");
    gauge.bg_rgb = theme_rgb_or(&Theme::background, Rgb{255, 255, 255});
    gauge.track_rgb = theme_rgb_or(&Theme::panel, Rgb{230, 230, 230});
    return gauge;
}

int arc_angle(double fraction) {
    return saturating_truncate<int>((1.0 - fraction) * 180 * 64);
}

ArcSpan arc_band_span(double from, double to) {
    const int start = arc_angle(to);
    return ArcSpan{start, arc_angle(from) - start};
}

std::vector<GaugeBand> arc_gauge_bands(const XArcGauge& gauge) {
    const double v = gauge.value / 100;
    const double wa = gauge.warn_at / 100;
    const double ca = gauge.crit_at / 100;
    std::vector<GaugeBand> bands{GaugeBand{0.0, std::min(wa, v), gauge.ok_rgb}};
    if (v > wa) bands.push_back(GaugeBand{wa, std::min(ca, v), gauge.warn_rgb});
    if (v > ca) bands.push_back(GaugeBand{ca, v, gauge.crit_rgb});
    return bands;
}

Rgb arc_gauge_value_rgb(const XArcGauge& gauge) {
    if (gauge.value >= gauge.crit_at) return gauge.crit_rgb;
    if (gauge.value < gauge.warn_at) return gauge.ok_rgb;
    return gauge.warn_rgb;
}

ArcGaugeGeometry arc_gauge_geometry(const XArcGauge& gauge) {
    const int w = gauge.x2 - gauge.x1;
    const int h = gauge.y2 - gauge.y1;
    const int half = w / 2;
    ArcGaugeGeometry geometry;
    geometry.cx = gauge.x1 + half;
    geometry.radius = std::max(std::min(half - 20, h - 60), 20);
    geometry.cy = gauge.y1 + geometry.radius + 28;
    geometry.scale_baseline = gauge.y1 + geometry.radius + 44;
    geometry.value_baseline = geometry.cy - saturating_truncate<int>(0.35 * geometry.radius);
    geometry.title_size = scaled_font_size(0.033, h, 11, 16);
    geometry.value_size = scaled_font_size(0.2, geometry.radius, 16, 48);
    geometry.scale_size = scaled_font_size(0.08, geometry.radius, 11, 18);
    return geometry;
}

ArcGaugeLayout layout_arc_gauge(const XArcGauge& gauge, const ArcGaugeGeometry& geometry,
                                const TextMetrics& title, const TextMetrics& value,
                                const TextMetrics& scale, const TextMetrics& caption) {
    ArcGaugeLayout layout;
    const int r = geometry.radius;
    layout.title_x = gauge.x1 + 8;
    layout.title_baseline = gauge.y1 + title.ascent + 4;
    layout.zero_x = geometry.cx - r - 4;
    layout.hundred_x = geometry.cx + r + 4 - scale.width("100");
    layout.percent = format_text(15, "%.0f%%", gauge.value);
    layout.percent_x = geometry.cx - value.width(layout.percent) / 2;
    layout.caption_x = geometry.cx - caption.width(gauge.caption) / 2;
    layout.caption_baseline = geometry.value_baseline + caption.ascent + 10;
    return layout;
}

void draw_arc_band(const WidgetHead& head, int cx, int cy, int radius, double from, double to,
                   Rgb rgb, int line_width) {
    const ArcSpan span = arc_band_span(from, to);
    XSetForeground(head.display, head.gc, widget_pixel(head, rgb));
    set_line_width(head, line_width);
    XDrawArc(head.display, head.window, head.gc, cx - radius, cy - radius, 2 * radius, 2 * radius,
             span.start, span.extent);
    set_line_width(head, 1);
}

void XArcGauge::draw() const {
    if (!visible) return;
    const Style style = widget_style(*this);
    // The gauge keeps the colour it was built with, whatever the theme.
    paint_widget_panel(*this, style, bg_rgb);

    const ArcGaugeGeometry geometry = arc_gauge_geometry(*this);
    XFontStruct* title_font = widget_font(display, style, geometry.title_size, true);
    XFontStruct* value_font = widget_font(display, style, geometry.value_size, true);
    XFontStruct* scale_font = widget_font(display, style, geometry.scale_size, false);
    XFontStruct* caption_font = widget_font(display, style, geometry.scale_size, false);
    const ArcGaugeLayout layout =
        layout_arc_gauge(*this, geometry, text_metrics(title_font), text_metrics(value_font),
                         text_metrics(scale_font), text_metrics(caption_font));

    draw_text(*this, title_font, widget_text_rgb(style), layout.title_x, layout.title_baseline,
              title);

    draw_arc_band(*this, geometry.cx, geometry.cy, geometry.radius, 0.0, 1.0, track_rgb,
                  band_width);
    for (const GaugeBand& band : arc_gauge_bands(*this))
        draw_arc_band(*this, geometry.cx, geometry.cy, geometry.radius, band.from, band.to,
                      band.rgb, band_width);

    draw_text(*this, scale_font, secondary_text_rgb, layout.zero_x, geometry.scale_baseline, "0");
    draw_text(*this, scale_font, secondary_text_rgb, layout.hundred_x, geometry.scale_baseline,
              "100");
    draw_text(*this, value_font, arc_gauge_value_rgb(*this), layout.percent_x,
              geometry.value_baseline, layout.percent);
    draw_text(*this, caption_font, secondary_text_rgb, layout.caption_x, layout.caption_baseline,
              caption);

    finish_widget_frame(*this, style);
}
