#pragma once

#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

// The widgets at their places in the dashboard, for checks of set-up and
// layout that need no server: no connection, no registry.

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
    static_cast<WidgetHead&>(badge) = head_at(dashboard_layout.load_badge);
    badge.title = "Load avg";
    return badge;
}

inline XUsageBar placed_bar(double value = 63) {
    XUsageBar bar;
    static_cast<WidgetHead&>(bar) = head_at(dashboard_layout.usage_bar);
    bar.title = "Total CPU";
    bar.value = value;
    return bar;
}

inline XArcGauge placed_gauge(double value = 63) {
    XArcGauge gauge;
    static_cast<WidgetHead&>(gauge) = head_at(dashboard_layout.arc_gauge);
    gauge.value = value;
    return gauge;
}

inline XCoreGrid placed_core_grid() {
    return make_core_grid(head_at(dashboard_layout.core_grid));
}

inline XHistoryGraph placed_history_graph() {
    return make_history_graph(head_at(dashboard_layout.history_graph));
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
