#pragma once

#include <vector>

#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

// The widgets at their places in the dashboard, for checks of set-up and
// layout that need no server: no connection, no registry.

// The five widgets' places by name, from a layout in the dashboard's order:
// badge, bar, grid, gauge, graph.
struct FivePlaces {
    WidgetRect load_badge;
    WidgetRect usage_bar;
    WidgetRect core_grid;
    WidgetRect arc_gauge;
    WidgetRect history_graph;

    friend bool operator==(const FivePlaces&, const FivePlaces&) = default;
};

inline FivePlaces five_places(const DashboardLayout& layout) {
    return {layout.at(0), layout.at(1), layout.at(2), layout.at(3), layout.at(4)};
}

// Their places in the default window.
inline constexpr FivePlaces default_places{load_badge_needs.place, usage_bar_needs.place,
                                           core_grid_needs.place, arc_gauge_needs.place,
                                           history_graph_needs.place};

// Their needs of the layout, in the dashboard's order.
inline std::vector<LayoutNeeds> five_widget_needs() {
    return {load_badge_needs, usage_bar_needs, core_grid_needs, arc_gauge_needs,
            history_graph_needs};
}

// Their places in a window of the given size, as the dashboard lays them out.
inline FivePlaces five_widget_layout(WindowSize window, double scale) {
    return five_places(dashboard_layout_for(
        {load_badge_needs, usage_bar_needs, core_grid_needs, arc_gauge_needs, history_graph_needs},
        window, scale));
}

inline WidgetHead head_at(const WidgetRect& rect) {
    WidgetHead head;
    head.x1 = rect.x1;
    head.y1 = rect.y1;
    head.x2 = rect.x2;
    head.y2 = rect.y2;
    return head;
}

// The badge's record at its place, without reading the load figures.
inline XLoadBadge placed_badge() {
    XLoadBadge badge;
    static_cast<WidgetHead&>(badge) = head_at(load_badge_needs.place);
    badge.title = "Load avg";
    return badge;
}

inline XUsageBar placed_bar(double value = 63) {
    XUsageBar bar;
    static_cast<WidgetHead&>(bar) = head_at(usage_bar_needs.place);
    bar.title = "Total CPU";
    bar.value = value;
    return bar;
}

inline XArcGauge placed_gauge(double value = 63) {
    XArcGauge gauge;
    static_cast<WidgetHead&>(gauge) = head_at(arc_gauge_needs.place);
    gauge.value = value;
    return gauge;
}

inline XCoreGrid placed_core_grid() {
    return make_core_grid(head_at(core_grid_needs.place));
}

inline XHistoryGraph placed_history_graph() {
    return make_history_graph(head_at(history_graph_needs.place));
}

// The graph at `place` with the dashboard's one "CPU" series on a fixed
// 0..100 scale.
inline XHistoryGraph total_cpu_graph(const WidgetHead& place) {
    XHistoryGraph graph = make_history_graph(place);
    graph.clear_series();
    graph.add_series("CPU", Rgb{0, 170, 70});
    graph.auto_scale = false;
    graph.y_min = 0.0;
    graph.y_max = 100.0;
    return graph;
}
