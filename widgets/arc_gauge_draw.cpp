#include "kit/styles.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

constexpr int band_width = 14;  // at scale 1

// The gauge's four fonts, and its layout from their metrics.
struct GaugeFonts {
    XFontStruct* title;
    XFontStruct* value;
    XFontStruct* scale;
    XFontStruct* caption;
};

GaugeFonts gauge_fonts(const XArcGauge& gauge, const Style& style) {
    const ArcGaugeGeometry sizes = fitted_arc_gauge_geometry(gauge, widget_fonts(gauge, style));
    return GaugeFonts{widget_font(gauge.display, style, sizes.title_size, true),
                      widget_font(gauge.display, style, sizes.value_size, true),
                      widget_font(gauge.display, style, sizes.scale_size, false),
                      widget_font(gauge.display, style, sizes.scale_size, false)};
}

ArcGaugeLayout layout_in(const XArcGauge& gauge, const GaugeFonts& fonts) {
    return arc_gauge_layout(gauge, text_metrics(fonts.title), text_metrics(fonts.value),
                            text_metrics(fonts.scale), text_metrics(fonts.caption));
}

}  // namespace

WidgetDamage arc_gauge_damage(const XArcGauge& before, const XArcGauge& after) {
    WidgetDamage damage;
    const ValueChange change = value_change(before, after);
    damage.whole = change == ValueChange::beyond_value;
    if (change != ValueChange::value) return damage;
    const GaugeFonts fonts = gauge_fonts(after, widget_style(after));
    add_arc_gauge_changes(layout_in(before, fonts), before.value, layout_in(after, fonts),
                          after.value, text_metrics(fonts.value), scaled(after, band_width),
                          damage);
    return damage;
}

void draw_arc_band(const WidgetHead& head, Drawable target, int cx, int cy, int radius, double from,
                   double to, Rgb rgb, int line_width) {
    const int reach = line_width / 2 + 1;
    if (!could_show(FillRect{cx - radius - reach, cy - radius - reach, 2 * (radius + reach) + 1,
                             2 * (radius + reach) + 1}))
        return;
    const ArcSpan span = arc_band_span(from, to);
    XSetForeground(head.display, head.gc, widget_pixel(head, rgb));
    set_line_width(head, line_width);
    XDrawArc(head.display, target, head.gc, cx - radius, cy - radius, 2 * radius, 2 * radius,
             span.start, span.extent);
    set_line_width(head, thin_line_width(head));
}

void XArcGauge::draw() const {
    draw(window);
}

void XArcGauge::draw(Drawable target) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    // The gauge keeps the colour it was built with, whatever the theme.
    paint_widget_panel(*this, target, style, bg_rgb);
    clip_to_widget(*this);

    const GaugeFonts fonts = gauge_fonts(*this, style);
    XFontStruct* title_font = fonts.title;
    XFontStruct* value_font = fonts.value;
    XFontStruct* scale_font = fonts.scale;
    XFontStruct* caption_font = fonts.caption;
    const ArcGaugeLayout layout = layout_in(*this, fonts);
    const ArcGaugeGeometry& geometry = layout.geometry;

    draw_text(*this, target, title_font, widget_text_rgb(style), layout.title_x,
              layout.title_baseline, title);

    const int band = scaled(*this, band_width);
    draw_arc_band(*this, target, geometry.cx, geometry.cy, geometry.radius, 0.0, 1.0, track_rgb,
                  band);
    for (const GaugeBand& filled : layout.bands)
        draw_arc_band(*this, target, geometry.cx, geometry.cy, geometry.radius, filled.from,
                      filled.to, filled.rgb, band);

    draw_text(*this, target, scale_font, secondary_text_rgb(), layout.zero_x,
              geometry.scale_baseline, "0");
    draw_text(*this, target, scale_font, secondary_text_rgb(), layout.hundred_x,
              geometry.scale_baseline, "100");
    draw_text(*this, target, value_font, layout.value_rgb, layout.percent_x,
              geometry.value_baseline, layout.percent);
    draw_text(*this, target, caption_font, secondary_text_rgb(), layout.caption_x,
              layout.caption_baseline, caption);

    finish_widget_frame(*this, target, style);
}
