#pragma once

#include <X11/Xlib.h>

#include "metrics/saturating.hpp"
#include "widgets/widget.hpp"

// The lines the widgets draw: their coordinates and widths.

// A coordinate truncated toward zero and held within the 16 bits of an X
// point; NaN gives 0.
inline short x_coordinate(double value) {
    return saturating_truncate<short>(value);
}

// The width of the widget's thin lines (outlines, cells, grid lines): 1 at
// scale 1, the scale rounded above it. Every line is drawn at a width of
// its own, so that none draws with the width a previous draw left (a fresh
// GC's width 0 would draw a thin line's last point, width 1 not).
int thin_line_width(const WidgetHead& head);

// The width of the widget's polylines: 2 at scale 1.
int wide_line_width(const WidgetHead& head);

// The rectangle to outline the widget with at the thin width, so that the
// whole width lies inside the rectangle, edges included: the rectangle
// itself at width 1.
Rect outline_path(const WidgetHead& head);
