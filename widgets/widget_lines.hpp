#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <utility>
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

// A box as an X rectangle: its corner held within 16 bits, its extents
// within 0..65535.
inline XRectangle x_rectangle(const FillRect& box) {
    auto extent = [](int length) {
        return static_cast<unsigned short>(std::clamp(length, 0, 65535));
    };
    return XRectangle{x_coordinate(box.x), x_coordinate(box.y), extent(box.width),
                      extent(box.height)};
}

// Sets the GC's line width for the lines and arcs that follow.
void set_line_width(const WidgetHead& head, int width);

// The width of the widget's thin lines (outlines, cells, grid lines): 1 at
// scale 1, the scale rounded above it.
int thin_line_width(const WidgetHead& head);

// Sets the thin width for the lines that follow. Every widget starts its
// lines with it, so that none draws with the width a previous draw left
// (a fresh GC's width 0 would draw a thin line's last point, width 1 not).
void start_thin_lines(const WidgetHead& head);

// The rectangle to outline the widget with at the thin width, so that the
// whole width lies inside the rectangle, edges included: the rectangle
// itself at width 1.
FillRect outline_path(const WidgetHead& head);

// Outlines the widget's rectangle in the GC's foreground at the thin width.
void draw_widget_outline(const WidgetHead& head, Drawable target);

// The runs of a polyline's points that can show while the frame is drawn
// again in part: each from the segment before one that comes near the part
// to the one after, so that where a run is cut off only what lies far from
// the part changes; one run of all of them otherwise, none when nothing
// shows. Each run is its first point and one past its last.
std::vector<std::pair<size_t, size_t>> showing_runs(const std::vector<XPoint>& points, int width);

// A horizontal line at the thin width, unless it could not show.
void draw_widget_hline(const WidgetHead& head, Drawable target, int x1, int x2, int y);

// The points as one polyline of width 2 (at the widget's scale) in that
// colour, only the run that can show; the GC's line width is the thin one
// again afterwards.
void draw_widget_polyline(const WidgetHead& head, Drawable target, Rgb color,
                          const std::vector<XPoint>& points);
