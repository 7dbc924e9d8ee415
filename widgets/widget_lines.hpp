#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/rgb.hpp"
#include "metrics/saturating.hpp"
#include "widgets/widget.hpp"

// The lines, arcs and polylines the widgets draw.

// A coordinate truncated toward zero and held within the 16 bits of an X
// point; NaN gives 0.
inline short x_coordinate(double value) {
    return saturating_truncate<short>(value);
}

// Sets the GC's line width for the lines and arcs that follow.
void set_line_width(const WidgetHead& head, int width);

// The points as one polyline of width 2 in that colour; the GC's line width
// is 1 again afterwards.
void draw_widget_polyline(const WidgetHead& head, Drawable target, Rgb color,
                          const std::vector<XPoint>& points);
