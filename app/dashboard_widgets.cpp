#include "app/dashboard_widgets.hpp"

#include "app/cpu_feed.hpp"
#include "widgets/dashboard_layout.hpp"

DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors,
                                        const DashboardLayout& layout, double scale) {
    DashboardWidgets widgets{
        make_load_badge(widget_place(styles, layout.load_badge, scale)),
        make_usage_bar(widget_place(styles, layout.usage_bar, scale)),
        make_core_grid(widget_place(styles, layout.core_grid, scale)),
        make_arc_gauge(widget_place(styles, layout.arc_gauge, scale)),
        make_history_graph(widget_place(styles, layout.history_graph, scale)),
    };
    set_up_cpu_widgets(widgets.usage_bar, widgets.core_grid, widgets.arc_gauge,
                       widgets.history_graph, online_processors);
    return widgets;
}

namespace {

WidgetRect place_of(const WidgetHead& head) {
    return WidgetRect{head.x1, head.y1, head.x2, head.y2};
}

}  // namespace

bool place_dashboard_widgets(DashboardWidgets& widgets, const DashboardLayout& layout) {
    const DashboardLayout current{place_of(widgets.load_badge), place_of(widgets.usage_bar),
                                  place_of(widgets.core_grid), place_of(widgets.arc_gauge),
                                  place_of(widgets.history_graph)};
    if (current == layout) return false;
    move_widget(widgets.load_badge, layout.load_badge);
    move_widget(widgets.usage_bar, layout.usage_bar);
    move_widget(widgets.core_grid, layout.core_grid);
    move_widget(widgets.arc_gauge, layout.arc_gauge);
    move_widget(widgets.history_graph, layout.history_graph);
    return true;
}

Dashboard dashboard_of(Display** display, Window* window, const WindowState& window_state,
                       DashboardWidgets& widgets, unsigned long background) {
    return Dashboard{.display = display,
                     .window = window,
                     .window_state = &window_state,
                     .load_badge = &widgets.load_badge,
                     .usage_bar = &widgets.usage_bar,
                     .core_grid = &widgets.core_grid,
                     .arc_gauge = &widgets.arc_gauge,
                     .history_graph = &widgets.history_graph,
                     .background = background};
}
