#pragma once

#include "widgets/widget.hpp"

// Where the dashboard puts its five widgets in its 1024 x 768 window: 16
// pixels from every edge and between neighbours. The places do not follow
// the window's size.
struct DashboardLayout {
    WidgetRect load_badge;
    WidgetRect usage_bar;
    WidgetRect core_grid;
    WidgetRect arc_gauge;
    WidgetRect history_graph;
};

inline constexpr DashboardLayout dashboard_layout{
    .load_badge = {16, 16, 336, 100},
    .usage_bar = {352, 16, 1008, 100},
    .core_grid = {16, 116, 656, 416},
    .arc_gauge = {672, 116, 1008, 416},
    .history_graph = {16, 432, 1008, 752},
};
