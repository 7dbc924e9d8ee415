/*
 * Turns a gauge record into display items: fonts are fitted first, then their metrics place the
 * texts, and only then are items recorded. Colours become pixels through the widget's head, and
 * positions come from the layout. The track is recorded ahead of the coloured bands because they
 * cover the same circle.
 */
#include "kit/styles.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// percent_inside_arc takes half of this, 7, as the part of the band inside the circle, so the two
// must change together.
constexpr int band_width = 14;  // at scale 1

// The gauge's four fonts.
struct GaugeFonts {
    XFontStruct* title;
    XFontStruct* value;
    XFontStruct* scale;
    XFontStruct* caption;
};

// Takes the sizes in the same order and weights as fit_fonts, which loads them ahead of the frame.
GaugeFonts gauge_fonts(const XArcGauge& gauge, const Style& style) {
    const ArcGaugeGeometry sizes = fitted_arc_gauge_geometry(gauge, widget_fonts(gauge, style));
    return GaugeFonts{widget_font(gauge.display, style, sizes.title_size, true),
                      widget_font(gauge.display, style, sizes.value_size, true),
                      widget_font(gauge.display, style, sizes.scale_size, false),
                      widget_font(gauge.display, style, sizes.scale_size, false)};
}

// One band of the gauge between two fractions of the scale.
void add_arc_band(DisplayList& list, const WidgetHead& head, const ArcGaugeGeometry& geometry,
                  double from, double to, Rgb rgb) {
    // From 0.5 to 0.75 the angles are 5760 and 2880, giving start 2880 and extent 2880.
    const ArcSpan span = arc_band_span(from, to);
    const int r = geometry.radius;
    add_arc(list, widget_pixel(head, rgb), Rect{geometry.cx - r, geometry.cy - r, 2 * r, 2 * r},
            span.start, span.extent, scaled(head, band_width));
}

}  // namespace

void XArcGauge::draw(DisplayList& list) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    // The gauge keeps the colour it was built with, whatever the theme.
    const bool card = add_widget_panel(list, *this, style, bg_rgb);

    const GaugeFonts fonts = gauge_fonts(*this, style);
    const ArcGaugeLayout layout =
        arc_gauge_layout(*this, text_metrics(fonts.title), text_metrics(fonts.value),
                         text_metrics(fonts.scale), text_metrics(fonts.caption));
    // Its font sizes are the unfitted ones; the fitted sizes show only in the fonts' metrics.
    const ArcGaugeGeometry& geometry = layout.geometry;
    add_text(list, widget_pixel(*this, widget_text_rgb(style)), fonts.title, layout.title_x,
             layout.title_baseline, title);
    add_arc_band(list, *this, geometry, 0.0, 1.0, track_rgb);
    for (const GaugeBand& filled : layout.bands)
        add_arc_band(list, *this, geometry, filled.from, filled.to, filled.rgb);
    const unsigned long secondary = widget_pixel(*this, secondary_text_rgb());
    add_text(list, secondary, fonts.scale, layout.zero_x, layout.scale_baseline, "0");
    add_text(list, secondary, fonts.scale, layout.hundred_x, layout.scale_baseline, "100");
    // At exactly crit_at the figure is already crit_rgb, while the crit band starts only above it.
    add_text(list, widget_pixel(*this, layout.value_rgb), fonts.value, layout.percent_x,
             layout.percent_baseline, layout.percent);
    if (layout.caption_shown)
        add_text(list, secondary, fonts.caption, layout.caption_x, layout.caption_baseline,
                 caption);
    add_widget_outline(list, *this, style, card);
}
