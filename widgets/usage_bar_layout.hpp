#pragma once

#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/widget_text.hpp"

// The numbers the bar is drawn with, from its record and its font.

// The panel colour: bg_rgb when asked for, else the theme's background.
Rgb usage_bar_panel_rgb(const XUsageBar& bar);

// The gradient at a position along the full bar, 0 at its left end; through
// the readable level colours under PANELKIT_CONTRAST=high.
Rgb usage_gradient_rgb(double position);

// One coloured piece of the filled part.
struct BarSegment {
    Rect rect;
    Rgb rgb;
};

// The filled part of a track as up to 48 segments, empty ones left out.
std::vector<BarSegment> usage_bar_segments(const Rect& track, double value, double max_value);

// The bar's height and top and the pixel size of its font, known before the
// font is loaded.
struct UsageBarGeometry {
    int bar_height = 0;
    int bar_top = 0;
    int font_size = 0;
};
UsageBarGeometry usage_bar_geometry(const XUsageBar& bar);

// The font size, lowered (down to its least size at scale 1) until the font, really
// loaded, fits the bar's height and leaves the track a quarter of the width
// between the title and "100%"; where none does, the title is left out and
// the size lowered further (down to 8) for "100%" alone; 0 when that does
// not fit either and both are left out.
struct UsageBarFont {
    int size = 0;
    bool title = true;
};
UsageBarFont fitted_usage_bar_font(const XUsageBar& bar, const FontSource& fonts);
int fitted_usage_bar_font_size(const XUsageBar& bar, const FontSource& fonts);

struct UsageBarLayout {
    UsageBarGeometry geometry;
    int text_baseline = 0;
    std::string percent;
    int title_x = 0;
    int percent_x = 0;
    bool title_shown = true;  // else the track starts where the title would
    Rect track;
    std::vector<BarSegment> segments;  // with time by kind, one per kind
};
UsageBarLayout usage_bar_layout(const XUsageBar& bar, const TextMetrics& font, bool title = true);

// The bar's font face: works out its fitted sizes through the source, then
// asks it for the fonts its draw takes at them, in the draw's order and
// weights. The fonts are loaded ahead of a frame by going through it.
void fit_fonts(const XUsageBar& bar, const FontSource& fonts);
