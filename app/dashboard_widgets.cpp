#include "app/dashboard_widgets.hpp"

#include "app/cpu_feed.hpp"
#include "widgets/dashboard_layout.hpp"

DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors) {
    DashboardWidgets widgets{
        make_load_badge(widget_place(styles, dashboard_layout.load_badge)),
        make_usage_bar(widget_place(styles, dashboard_layout.usage_bar)),
        make_core_grid(widget_place(styles, dashboard_layout.core_grid)),
        make_arc_gauge(widget_place(styles, dashboard_layout.arc_gauge)),
        make_history_graph(widget_place(styles, dashboard_layout.history_graph)),
    };
    set_up_cpu_widgets(widgets.usage_bar, widgets.core_grid, widgets.arc_gauge,
                       widgets.history_graph, online_processors);
    return widgets;
}

Dashboard dashboard_of(Display** display, Window* window, DashboardWidgets& widgets,
                       unsigned long background) {
    return Dashboard{.display = display,
                     .window = window,
                     .load_badge = &widgets.load_badge,
                     .usage_bar = &widgets.usage_bar,
                     .core_grid = &widgets.core_grid,
                     .arc_gauge = &widgets.arc_gauge,
                     .history_graph = &widgets.history_graph,
                     .background = background};
}
