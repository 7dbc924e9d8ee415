/*
 * Builds a CPU bar record from a place: the head first, then the theme's colours, with value and
 * use_bg_rgb left at their defaults.
 */
#include "widgets/usage_bar.hpp"

#include "kit/contrast.hpp"
#include "widgets/widget_frame.hpp"

XUsageBar make_usage_bar(const WidgetHead& place) {
    XUsageBar bar;
    static_cast<WidgetHead&>(bar) = named_head(place, "XUsageBar", "CPU");
    const PanelColors colors = panel_colors();
    bar.bg_rgb = colors.background;
    bar.muted_rgb = colors.muted;
    bar.track_rgb = readable_or(&ReadablePalette::track, colors.track);
    return bar;
}
