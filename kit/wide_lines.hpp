#pragma once

#include <vector>

// The pixels an X server fills for a solid polyline wider than one pixel
// with the default GC's butt caps and miter joins (XDrawLines with
// CoordModeOrigin), worked out on the client: every segment and every join
// as the server's wide-line code rasterises it, with its integer edge
// stepping, so that filling the spans gives the very pixels the server
// would draw. Widths of 0 and 1 are thin lines, drawn another way, and have
// no spans here.

struct LinePoint {
    int x = 0;
    int y = 0;
};

// A run of `width` pixels on row `y` from column `x`. The spans of a
// polyline may overlap (a join over the segments it joins); filled in one
// colour they give the line.
struct LineSpan {
    int x = 0;
    int y = 0;
    int width = 0;
};

std::vector<LineSpan> wide_polyline_spans(const std::vector<LinePoint>& points, int line_width);
