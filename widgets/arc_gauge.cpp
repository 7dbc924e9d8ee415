/*
 * Builds a gauge record from a place: the shared head is filled in first, then the theme's colours
 * replace the defaults.
 */
#include "widgets/arc_gauge.hpp"

#include "kit/contrast.hpp"
#include "widgets/widget_frame.hpp"

XArcGauge make_arc_gauge(const WidgetHead& place) {
    XArcGauge gauge;
    static_cast<WidgetHead&>(gauge) = named_head(place, "XArcGauge", "CPU");
    const PanelColors colors = panel_colors();
    gauge.bg_rgb = colors.background;
    gauge.track_rgb = readable_or(&ReadablePalette::track, colors.track);
    use_readable_levels(gauge.ok_rgb, gauge.warn_rgb, gauge.crit_rgb);
    return gauge;
}
