#pragma once

#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/drawing.hpp"
#include "widgets/widget.hpp"

// The total CPU usage as a horizontal bar between its title and its
// percentage, filled with a gradient from green through yellow to red.
struct XUsageBar : WidgetHead {
    double value = 0.0;
    double max_value = 100.0;
    Rgb bg_rgb{255, 255, 255};
    bool use_bg_rgb = false;
    Rgb muted_rgb{150, 150, 150};
    Rgb track_rgb{230, 230, 230};

    // Draws the whole bar; changes nothing in the record.
    void draw() const;
};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XUsageBar make_usage_bar(const WidgetHead& place);

// The panel colour: bg_rgb when asked for, else the theme's background.
Rgb usage_bar_panel_rgb(const XUsageBar& bar);

// The bar's height and top and the pixel size of its font.
struct UsageBarSizes {
    int bar_height = 0;
    int bar_top = 0;
    int font_size = 0;
};
UsageBarSizes usage_bar_sizes(const XUsageBar& bar);

struct UsageBarLayout {
    UsageBarSizes sizes;
    int text_baseline = 0;
    std::string percent;
    int title_x = 0;
    int percent_x = 0;
    FillRect track;
};
UsageBarLayout layout_usage_bar(const XUsageBar& bar, const TextMetrics& font);

// The gradient at a position along the full bar, 0 at its left end.
Rgb usage_gradient_rgb(double position);

// One coloured piece of the filled part.
struct BarSegment {
    FillRect rect;
    Rgb rgb;
};

// The filled part of a track as up to 48 segments, empty ones left out.
std::vector<BarSegment> usage_bar_segments(const FillRect& track, double value, double max_value);
