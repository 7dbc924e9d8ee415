#pragma once

#include "kit/kind_colours.hpp"
#include "kit/rgb.hpp"
#include "metrics/cpu_times.hpp"
#include "widgets/layout_needs.hpp"
#include "widgets/widget.hpp"

struct DisplayList;

// The total CPU usage as a horizontal bar between its title and its
// percentage, filled with a gradient from green through yellow to red.
struct XUsageBar : WidgetHead {
    double value = 0.0;
    double max_value = 100.0;
    Rgb bg_rgb{255, 255, 255};
    bool use_bg_rgb = false;
    Rgb muted_rgb{150, 150, 150};
    Rgb track_rgb{230, 230, 230};
    // Time by kind: the fill cut into the kinds' shares, in their colours,
    // in place of the gradient.
    bool by_kind = false;
    CpuTimeShares kinds{};
    KindColours kind_colours{};

    // Records the bar's display items into the list.
    void draw(DisplayList& list) const;
};

// The bar's place in the default window, beside the badge; its least size
// holds its label, bar and value side by side. It steps aside last.
inline constexpr LayoutNeeds usage_bar_needs{{352, 16, 1008, 100}, {140, 40}, 4};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XUsageBar make_usage_bar(const WidgetHead& place);
