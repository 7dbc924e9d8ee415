#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

// A shape a polyline is made of, drawn at the origin: a segment from
// (0, 0) by (dx1, dy1) (dx2 and dy2 are 0), or the join at (0, 0) of a
// segment arriving by (dx1, dy1) with one leaving by (dx2, dy2). Its spans
// moved to a point are those of the same shape drawn there, as the
// server's stepping depends on the segments' directions alone; so a line's
// shapes, which repeat along it and from frame to frame, are worked out
// once and kept by whoever draws the lines.
struct LineShapeKey {
    int width = 0;
    int dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    friend bool operator==(const LineShapeKey&, const LineShapeKey&) = default;
};

struct LineShapeHash {
    size_t operator()(const LineShapeKey& key) const {
        uint64_t h = static_cast<uint32_t>(key.width);
        for (int v : {key.dx1, key.dy1, key.dx2, key.dy2})
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The shapes' spans worked out so far, at most a few thousand.
struct LineShapes {
    std::unordered_map<LineShapeKey, std::vector<LineSpan>, LineShapeHash> spans;
};

std::vector<LineSpan> wide_polyline_spans(const std::vector<LinePoint>& points, int line_width,
                                          LineShapes& shapes);

// The same with shapes worked out for this line alone.
std::vector<LineSpan> wide_polyline_spans(const std::vector<LinePoint>& points, int line_width);

// The pixels of a set of spans as a 1-bit image of their box: `height` rows
// of `stride` bytes (a multiple of four, as a bitmap's rows are padded), the
// first pixel of a byte in its least significant bit. An empty set of spans
// gives an empty box.
struct LineBitmap {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<unsigned char> bits;
};

LineBitmap line_bitmap(const std::vector<LineSpan>& spans);

// The bitmap as an image of depth 1 for XPutImage, over the bitmap's own
// bits (which it borrows, so the bitmap must outlive it).
XImage bitmap_image(LineBitmap& bitmap);

// The bytes of a bitmap `width` x `height`, its rows padded to four bytes.
int line_bitmap_bytes(int width, int height);
