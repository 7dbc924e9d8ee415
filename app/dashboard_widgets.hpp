#pragma once

#include <X11/Xlib.h>

#include "kit/styles.hpp"
#include "present/dashboard.hpp"
#include "present/window_state.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

// The dashboard's five widgets at their places, sharing the registry's
// connection, window and GC.
struct DashboardWidgets {
    XLoadBadge load_badge;
    XUsageBar usage_bar;
    XCoreGrid core_grid;
    XArcGauge arc_gauge;
    XHistoryGraph history_graph;
};

// Sets the widgets up at their places and scale in the order badge (which
// reads the load figures), bar, grid, gauge, graph, then as the dashboard
// shows them until the first sample (a grid cell per online processor).
DashboardWidgets make_dashboard_widgets(StyleRegistry& styles, long online_processors,
                                        const DashboardLayout& layout = dashboard_layout,
                                        double scale = 1.0);

// Moves the widgets to the places of another layout; false when they are
// there already.
bool place_dashboard_widgets(DashboardWidgets& widgets, const DashboardLayout& layout);

// The record a redraw walks: the given connection and window variables,
// what the events said of the window, the widgets, which must stay where
// they are while it is in use, and the window's background pixel.
Dashboard dashboard_of(Display** display, Window* window, const WindowState& window_state,
                       DashboardWidgets& widgets, unsigned long background);
