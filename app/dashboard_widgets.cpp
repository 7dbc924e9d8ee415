/*
 * Builds the five widgets, the table through which layout and drawing reach them, and the record a
 * redraw works from. The needs constants tie it together: the same one gives a widget its first
 * place and goes with it into the table.
 */
#include "app/dashboard_widgets.hpp"

#include "app/cpu_feed.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/usage_bar_layout.hpp"

std::vector<DashboardWidget> widget_table(DashboardWidgets& widgets) {
    return {
        widget_entry(widgets.load_badge, load_badge_needs),
        widget_entry(widgets.usage_bar, usage_bar_needs),
        widget_entry(widgets.core_grid, core_grid_needs),
        widget_entry(widgets.arc_gauge, arc_gauge_needs),
        widget_entry(widgets.history_graph, history_graph_needs),
    };
}

DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors,
                                        WindowSize window, double scale, const TickInterval& tick) {
    // Gives a widget its first head from its own default place; the window's real size comes in
    // only with place_widgets below.
    auto head_at = [&](const LayoutNeeds& needs) {
        return widget_place(styles, needs.place, scale);
    };
    // Braced initialisers run in the order written, so the badge is made first and the graph last.
    DashboardWidgets widgets{
        make_load_badge(head_at(load_badge_needs)),       make_usage_bar(head_at(usage_bar_needs)),
        make_core_grid(head_at(core_grid_needs)),         make_arc_gauge(head_at(arc_gauge_needs)),
        make_history_graph(head_at(history_graph_needs)),
    };
    // This table serves only this call. One that is kept must be made from the returned widgets,
    // once they are where they will stay.
    place_widgets(widget_table(widgets), window, scale);
    set_up_cpu_widgets(widgets.usage_bar, widgets.core_grid, widgets.arc_gauge,
                       widgets.history_graph, online_processors, tick);
    return widgets;
}

Dashboard dashboard_of(Display* display, Window window, const WindowState& window_state,
                       std::vector<DashboardWidget> widgets, unsigned long background) {
    // Only the address of window_state is kept, so it must outlive the Dashboard and later changes
    // to it are seen there. The frame, buffer and pacing members start out empty.
    return Dashboard{.display = display,
                     .window = window,
                     .window_state = &window_state,
                     .widgets = std::move(widgets),
                     .background = background,
                     .frame = {},
                     .back_buffer = {},
                     .played = {},
                     .grouping = {},
                     .line_shapes = {},
                     .pacing = {}};
}
