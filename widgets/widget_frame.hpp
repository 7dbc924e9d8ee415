#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

struct Style;
struct Theme;

// The frame the panel widgets draw in: the panel first, the square outline
// last; and their polylines.

// The panel colour: the theme's background unless the widget insists on
// its own bg_rgb or no theme is selected.
Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb);

// A coordinate truncated toward zero and held within the 16 bits of an X
// point; NaN gives 0.
short x_coordinate(double value);

// Sets the foreground to the fill's pixel and paints the widget's panel.
void paint_widget_panel(const WidgetHead& head, const Style& style, Rgb fill);

// The square outline (unless the panel was a card, which has its own
// border) and the flush that end the draw.
void finish_widget_frame(const WidgetHead& head, const Style& style);

// Sets the GC's line width for the lines and arcs that follow.
void set_line_width(const WidgetHead& head, int width);

// The points as one polyline of width 2 in that colour; the GC's line width
// is 1 again afterwards.
void draw_widget_polyline(const WidgetHead& head, Rgb color, const std::vector<XPoint>& points);
