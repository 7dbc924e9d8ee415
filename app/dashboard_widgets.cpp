/*
 * Builds the five widgets for a layout, moves them when the layout changes, and hands out pointers
 * to them for redrawing. An empty place in a layout means a hidden widget, and the head's visible
 * flag carries that between calls, so a later layout can bring the widget back.
 */
#include "app/dashboard_widgets.hpp"

#include "app/cpu_feed.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

// A widget stepped aside is set up at its place in the table, hidden: its
// figures and drawing never meet an empty rectangle.
WidgetHead place_or_hidden(StyleRegistry& styles, const WidgetRect& place,
                           const WidgetRect& table_place, double scale) {
    WidgetHead head = widget_place(styles, laid_out(place) ? place : table_place, scale);
    head.visible = laid_out(place);
    return head;
}

// Moves a widget to its new place and shows it, or hides it where it is.
void move_or_hide(WidgetHead& head, const WidgetRect& place) {
    head.visible = laid_out(place);
    // A hidden widget keeps its old corners, so they say nothing of the present layout until it is
    // shown again.
    if (head.visible) move_widget(head, place);
}

// Where a widget is, an empty place when it is hidden.
WidgetRect place_of(const WidgetHead& head) {
    // Without this, a hidden widget would report its old corners, never match the layout's empty
    // place, and make place_dashboard_widgets report a change at every call.
    if (!head.visible) return WidgetRect{};
    return WidgetRect{head.x1, head.y1, head.x2, head.y2};
}

}  // namespace

bool place_dashboard_widgets(DashboardWidgets& widgets, const DashboardLayout& layout) {
    const DashboardLayout current{place_of(widgets.load_badge), place_of(widgets.usage_bar),
                                  place_of(widgets.core_grid), place_of(widgets.arc_gauge),
                                  place_of(widgets.history_graph)};
    // The current layout is read back from the heads, so no separate copy can fall out of step
    // with them. Size changes that lead to the same places end here.
    if (current == layout) return false;
    move_or_hide(widgets.load_badge, layout.load_badge);
    move_or_hide(widgets.usage_bar, layout.usage_bar);
    move_or_hide(widgets.core_grid, layout.core_grid);
    move_or_hide(widgets.arc_gauge, layout.arc_gauge);
    move_or_hide(widgets.history_graph, layout.history_graph);
    return true;
}

DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors,
                                        const DashboardLayout& layout, double scale) {
    const DashboardLayout& table = dashboard_layout;
    // A braced list is evaluated from left to right, which fixes the order in which the widgets
    // are made; plain function arguments would not promise it.
    DashboardWidgets widgets{
        make_load_badge(place_or_hidden(styles, layout.load_badge, table.load_badge, scale)),
        make_usage_bar(place_or_hidden(styles, layout.usage_bar, table.usage_bar, scale)),
        make_core_grid(place_or_hidden(styles, layout.core_grid, table.core_grid, scale)),
        make_arc_gauge(place_or_hidden(styles, layout.arc_gauge, table.arc_gauge, scale)),
        make_history_graph(
            place_or_hidden(styles, layout.history_graph, table.history_graph, scale)),
    };
    // Runs for hidden widgets too, so one that a later layout shows already has its title, cell
    // count and graph settings.
    set_up_cpu_widgets(widgets.usage_bar, widgets.core_grid, widgets.arc_gauge,
                       widgets.history_graph, online_processors);
    return widgets;
}

// Everything but the background is kept as a pointer, so the caller's variables must outlive the
// record and later changes to them show through it. A temporary window_state would compile and
// leave a dangling pointer. The background is copied, so a new pixel needs a new record.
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
