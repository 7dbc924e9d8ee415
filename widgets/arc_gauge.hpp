#pragma once

#include <string>

#include "kit/rgb.hpp"
#include "widgets/layout_needs.hpp"
#include "widgets/widget.hpp"

struct DisplayList;

// The total CPU usage as a half-circle gauge: a grey track filled from the
// left by green, amber and red bands, the scale ends, the percentage and a
// caption.
struct XArcGauge : WidgetHead {
    double value = 0.0;
    double warn_at = 70.0;
    double crit_at = 90.0;
    std::string caption = "load";
    Rgb bg_rgb{255, 255, 255};
    Rgb track_rgb{230, 230, 230};
    Rgb ok_rgb{0, 170, 70};
    Rgb warn_rgb{220, 180, 0};
    Rgb crit_rgb{210, 40, 30};

    // Records the gauge's display items into the list.
    void draw(DisplayList& list) const;
};

// The gauge's place in the default window, beside the grid; its least size
// holds the half circle with its figure and scale beneath. It steps aside
// after the graph.
inline constexpr LayoutNeeds arc_gauge_needs{{672, 116, 1008, 416}, {96, 80}, 2};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XArcGauge make_arc_gauge(const WidgetHead& place);
