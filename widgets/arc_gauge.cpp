#include "widgets/arc_gauge.hpp"

#include "widgets/widget_frame.hpp"

XArcGauge make_arc_gauge(const WidgetHead& place) {
    XArcGauge gauge;
    static_cast<WidgetHead&>(gauge) = named_head(place, "XArcGauge", "CPU");
    const PanelColors colors = panel_colors();
    gauge.bg_rgb = colors.background;
    gauge.track_rgb = colors.track;
    return gauge;
}
