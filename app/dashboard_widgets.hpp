#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/styles.hpp"
#include "options/tick_interval.hpp"
#include "present/dashboard.hpp"
#include "present/window_state.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/dashboard_widget.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

// The dashboard's five widgets, sharing the registry's connection, window
// and GC.
struct DashboardWidgets {
    XLoadBadge load_badge;
    XUsageBar usage_bar;
    XCoreGrid core_grid;
    XArcGauge arc_gauge;
    XHistoryGraph history_graph;
};

// The table the dashboard goes over: the widgets in the order badge, bar,
// grid, gauge, graph, which must stay where they are while it is in use.
std::vector<DashboardWidget> widget_table(DashboardWidgets& widgets);

// Sets the widgets up at their places for a window of the given size and
// scale in the order badge (which reads the load figures), bar, grid,
// gauge, graph, then as the dashboard shows them until the first sample (a
// grid cell per online processor, the graph's span at the tick). A widget
// the layout steps aside is set up at its place in the default window,
// hidden, so that its figures never meet an empty rectangle.
DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors,
                                        WindowSize window = default_window_size, double scale = 1.0,
                                        const TickInterval& tick = {});

// The record a redraw walks: the given connection and window, what the
// events said of the window, the table of widgets and the window's
// background pixel.
Dashboard dashboard_of(Display* display, Window window, const WindowState& window_state,
                       std::vector<DashboardWidget> widgets, unsigned long background);
