#pragma once

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

struct Style;
struct Theme;

// The frame the panel widgets draw in: the panel first, the square outline
// last.

// The colours the panel widgets take from the selected theme when they are
// set up, or the light defaults without a theme.
struct PanelColors {
    Rgb background;  // the theme's background, else white
    Rgb grid;        // its border, else (225, 225, 225)
    Rgb muted;       // its muted, else (150, 150, 150)
    Rgb track;       // its panel, else (230, 230, 230)
};
PanelColors panel_colors();

// The panel colour: the theme's background unless the widget insists on
// its own bg_rgb or no theme is selected.
Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb);

// Sets the foreground to the fill's pixel and paints the widget's panel.
void paint_widget_panel(const WidgetHead& head, const Style& style, Rgb fill);

// The square outline (unless the panel was a card, which has its own
// border) and the flush that end the draw.
void finish_widget_frame(const WidgetHead& head, const Style& style);
