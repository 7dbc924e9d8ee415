#include "app/font_wishes.hpp"

#include "widgets/arc_gauge_layout.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/usage_bar_layout.hpp"

std::vector<FixedFontWish> dashboard_font_wishes(const DashboardWidgets& widgets) {
    constexpr bool bold = true, medium = false;
    const LoadBadgeGeometry badge = load_badge_geometry(widgets.load_badge);
    const CoreGridGeometry grid = core_grid_geometry(widgets.core_grid);
    const ArcGaugeGeometry gauge = arc_gauge_geometry(widgets.arc_gauge);
    const HistoryGraphGeometry graph = history_graph_geometry(widgets.history_graph);
    return {
        {badge.title_size, bold},    {badge.value_size, bold},
        {badge.label_size, medium},  {usage_bar_geometry(widgets.usage_bar).font_size, bold},
        {grid.title_size, bold},     {grid.label_size, bold},
        {gauge.title_size, bold},    {gauge.value_size, bold},
        {gauge.scale_size, medium},  {graph.title_size, bold},
        {graph.legend_size, medium}, {graph.axis_size, medium},
    };
}
