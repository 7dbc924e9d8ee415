/*
 * Works out which pixels a wide polyline covers, as horizontal spans, and packs spans into a
 * one-bit image for X. Each segment becomes a rectangle, upright or slanted, and each bend a small
 * polygon on its outer side; both are described by left and right chains of edges that
 * fill_between walks row by row. Shapes are worked out around the origin, kept in the caller's
 * table by width and direction, and moved into place for each use. Spans may overlap, so they suit
 * drawing that can set a pixel twice.
 */
#include "kit/wide_lines.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// The smallest integer not below x, for the values a wide line meets.
int ceiling(double x) {
    // The cast drops the fraction toward zero, which already is the ceiling below zero: -2.4 gives
    // -2, while 2.4 needs the one added to give 3.
    const int i = static_cast<int>(x);
    return (x == i || x < 0) ? i : i + 1;
}

// One edge of a polygon, stepped from row to row as Bresenham steps a
// line: `x` on the current row, `e` the error against `dy`.
struct Edge {
    // Rows the edge is followed for. build_edge leaves it 0; whoever makes the chain sets it once
    // the first row of the next edge is known.
    int height = 0;
    int x = 0;
    int stepx = 0;
    int signdx = 0;
    int e = 0;
    int dy = 0;
    int dx = 0;
};

// The edge of the half-plane x·dy − y·dx ≥ k (or < k for a right edge),
// relative to (xi, yi), from the row at or below y0. Returns that row.
int build_edge(double y0, double k, int dx, int dy, int xi, int yi, bool left, Edge& edge) {
    // Same line with dy positive, as the divisions below need. Callers must not pass a dy of 0.
    if (dy < 0) {
        dy = -dy;
        dx = -dx;
        k = -k;
    }
    const int y = ceiling(y0);
    const int xady = ceiling(k) + y * dx;
    // The last x with x·dy < xady, rounded down for negative values too: xady 7 and dy 3 give 2,
    // xady -7 gives -3. A right edge ends on that pixel and a left edge starts on the next, so two
    // shapes that share an edge neither overlap nor leave a gap there.
    const int x = xady <= 0 ? -(-xady / dy) - 1 : (xady - 1) / dy;
    int e = xady - x * dy;
    if (dx >= 0) {
        edge.signdx = 1;
        edge.stepx = dx / dy;
        edge.dx = dx % dy;
    } else {
        edge.signdx = -1;
        edge.stepx = -(-dx / dy);
        edge.dx = -dx % dy;
        e = dy - e + 1;
    }
    edge.dy = dy;
    edge.x = x + (left ? 1 : 0) + xi;
    // The error now lies in 1 - dy..0, and step keeps it there, so one extra pixel a row is
    // enough.
    edge.e = e - dy;
    return y + yi;
}

void step(int& x, int& e, const Edge& edge) {
    x += edge.stepx;
    e += edge.dx;
    // With dx 7 and dy 3, stepx is 2 and the remainder 1: from an error of 0 the rows move by 3, 2
    // and 2 pixels, 7 in all, with no drift.
    if (e > 0) {
        x += edge.signdx;
        e -= edge.dy;
    }
}

// The rows between a chain of left edges and a chain of right edges, each
// from its left edge to its right edge inclusive.
void fill_between(int y, const Edge* left, int left_count, const Edge* right, int right_count,
                  std::vector<LineSpan>& spans) {
    Edge l, r;
    int left_height = 0, right_height = 0;
    while ((left_count > 0 || left_height > 0) && (right_count > 0 || right_height > 0)) {
        // An edge of height 0 is taken up and passes without drawing a row; the next round takes
        // the one after it. Filling ends as soon as either chain runs out.
        if (left_height == 0 && left_count > 0) {
            l = *left++;
            left_height = l.height;
            --left_count;
        }
        if (right_height == 0 && right_count > 0) {
            r = *right++;
            right_height = r.height;
            --right_count;
        }
        int height = std::min(left_height, right_height);
        left_height -= height;
        right_height -= height;
        while (--height >= 0) {
            // A thin slanted shape can miss each pixel of a row. Such a row gives no span, but the
            // edges still have to step past it.
            if (r.x >= l.x) spans.push_back({l.x, y, r.x - l.x + 1});
            ++y;
            step(l.x, l.e, l);
            step(r.x, r.e, r);
        }
    }
}

// Where a segment ends: its point, its direction away from the segment's
// body, and the corner offset (xa, ya) with k = xa·dy − ya·dx of its side.
struct Face {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    double xa = 0, ya = 0;
    double k = 0;
};

void add_rectangle(int x, int y, int width, int height, std::vector<LineSpan>& spans) {
    for (int row = y; row < y + height; ++row)
        if (width > 0) spans.push_back({x, row, width});
}

// One segment with butt ends, drawn from its upper end down; fills the
// faces at its start and its end.
void wide_segment(LinePoint a, LinePoint b, int width, Face& start, Face& end,
                  std::vector<LineSpan>& spans) {
    Face* upper_face = &start;
    Face* lower_face = &end;
    // The two faces are swapped along with the points, so that start still describes the caller's
    // first point. Each face's direction runs from its own point toward the other end.
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) {
        std::swap(a, b);
        std::swap(upper_face, lower_face);
    }
    const int dx = b.x - a.x, dy = b.y - a.y;
    *upper_face = Face{a.x, a.y, dx, dy};
    *lower_face = Face{b.x, b.y, -dx, -dy};
    const double half = width / 2.0;
    if (dy == 0) {
        lower_face->ya = half;
        lower_face->k = -(width * dx) / 2.0;
        upper_face->ya = -half;
        upper_face->k = lower_face->k;
        // Covers dx columns from a.x, leaving out b's own column. An even width reaches one row
        // further up than down: 4 gives the rows from a.y - 2 to a.y + 1.
        add_rectangle(a.x, a.y - (width >> 1), dx, width, spans);
        return;
    }
    if (dx == 0) {
        upper_face->xa = half;
        upper_face->k = (width * dy) / 2.0;
        lower_face->xa = -half;
        lower_face->k = upper_face->k;
        add_rectangle(a.x - (width >> 1), a.y, width, dy, spans);
        return;
    }
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    Edge lefts[2], rights[2];
    Edge *left, *right, *top, *bottom;
    // Each chain holds one long side and one butt end, ordered from the top down. Which comes
    // first depends on whether the segment leans left or right.
    if (dx < 0) {
        right = &rights[1];
        left = &lefts[0];
        top = &rights[0];
        bottom = &lefts[1];
    } else {
        right = &rights[0];
        left = &lefts[1];
        top = &lefts[0];
        bottom = &rights[1];
    }
    const double r = half / length;
    double ya = -r * dx, xa = r * dy, k = half * length;
    upper_face->xa = xa;
    upper_face->ya = ya;
    upper_face->k = k;
    lower_face->xa = -xa;
    lower_face->ya = -ya;
    lower_face->k = k;
    const int right_y = build_edge(ya, k, dx, dy, a.x, a.y, false, *right);
    ya = -ya;
    xa = -xa;
    k = -k;
    const int left_y = build_edge(ya, k, dx, dy, a.x, a.y, true, *left);
    // After this ya is the offset of the upper corner at either end, negative for both leanings.
    if (dx > 0) {
        ya = -ya;
        xa = -xa;
    }
    const int top_y = build_edge(ya, 0.0, -dy, dx, a.x, a.y, dx > 0, *top);
    const int bottom_y = build_edge(ya, 0.0, -dy, dx, b.x, b.y, dx < 0, *bottom);
    // For width 6 from (0, 0) to (8, 6) the length is 10 and ya is -2.4. The rows are top -2,
    // right -2, left 3, bottom 4 and final 9, so the left chain has heights 5 and 6, the right
    // chain 6 and 5: 11 rows each.
    const int final_y = ceiling(std::fabs(ya)) + b.y;
    if (dx < 0) {
        left->height = bottom_y - left_y;
        right->height = final_y - right_y;
        top->height = right_y - top_y;
    } else {
        right->height = bottom_y - right_y;
        left->height = final_y - left_y;
        top->height = left_y - top_y;
    }
    bottom->height = final_y - bottom_y;
    fill_between(top_y, lefts, 2, rights, 2, spans);
}

struct Vertex {
    double x, y;
};
struct Slope {
    int dx, dy;
    double k;
};

int step_around(int v, int increment, int count) {
    const int next = v + increment;
    return next < 0 ? count - 1 : next == count ? 0 : next;
}

// A convex polygon around (xi, yi), given by its vertices and the slopes of
// the edges from each, as left and right chains from its top row down.
int build_polygon(const Vertex* vertices, const Slope* slopes, int count, int xi, int yi,
                  Edge* left, Edge* right, int& left_count, int& right_count) {
    // Ties go to the first vertex for the top and to the last for the bottom; a flat edge is
    // skipped by the loops below, as it has no rows of its own.
    int top = 0, bottom = 0;
    double min_y = vertices[0].y, max_y = vertices[0].y;
    for (int i = 1; i < count; ++i) {
        if (vertices[i].y < min_y) {
            top = i;
            min_y = vertices[i].y;
        }
        if (vertices[i].y >= max_y) {
            bottom = i;
            max_y = vertices[i].y;
        }
    }
    int clockwise = 1, slope_offset = 0;
    const int before_top = step_around(top, -1, count);
    // The slopes on both sides of the top vertex tell which way round the vertices run. Walking
    // backwards, the edge that leaves vertex i is slopes[i - 1], hence the offset. The products
    // are 64-bit because a bevel's slope reaches 65536.
    if (static_cast<int64_t>(slopes[before_top].dy) * slopes[top].dx >
        static_cast<int64_t>(slopes[top].dy) * slopes[before_top].dx) {
        clockwise = -1;
        slope_offset = -1;
    }
    const int bottom_y = ceiling(max_y) + yi;
    int last_y = 0, top_y = 0;
    right_count = 0;
    for (int i = top, s = step_around(top, slope_offset, count); i != bottom;
         i = step_around(i, clockwise, count), s = step_around(s, clockwise, count)) {
        if (slopes[s].dy == 0) continue;
        const int y = build_edge(vertices[i].y, slopes[s].k, slopes[s].dx, slopes[s].dy, xi, yi,
                                 false, right[right_count]);
        if (right_count != 0)
            right[right_count - 1].height = y - last_y;
        else
            top_y = y;
        ++right_count;
        last_y = y;
    }
    if (right_count != 0) right[right_count - 1].height = bottom_y - last_y;
    // The left chain goes round the other way, so it takes the other of the two slopes at the top
    // vertex.
    slope_offset = slope_offset == 0 ? -1 : 0;
    left_count = 0;
    for (int i = top, s = step_around(top, slope_offset, count); i != bottom;
         i = step_around(i, -clockwise, count), s = step_around(s, -clockwise, count)) {
        if (slopes[s].dy == 0) continue;
        const int y = build_edge(vertices[i].y, slopes[s].k, slopes[s].dx, slopes[s].dy, xi, yi,
                                 true, left[left_count]);
        if (left_count != 0) left[left_count - 1].height = y - last_y;
        ++left_count;
        last_y = y;
    }
    if (left_count != 0) left[left_count - 1].height = bottom_y - last_y;
    return top_y;
}

// The miter between two faces at one point, or the bevel where the miter
// would reach further than the limit (an angle under 11 degrees). The
// faces are turned in place.
void line_join(Face& from, Face& to, int width, std::vector<LineSpan>& spans) {
    const double denom =
        -from.dx * static_cast<double>(to.dy) + to.dx * static_cast<double>(from.dy);
    // Parallel segments, going straight on or doubling back, get no join.
    if (denom == 0) return;
    bool swap_slopes = false;
    // Turning one face to its other side puts both corners on the outside of the bend, where the
    // gap is.
    Face& turned = denom > 0 ? from : to;
    swap_slopes = denom <= 0;
    turned.xa = -turned.xa;
    turned.ya = -turned.ya;
    turned.dx = -turned.dx;
    turned.dy = -turned.dy;

    Vertex vertices[4];
    Slope slopes[4];
    vertices[0] = {to.xa, to.ya};
    slopes[0] = {-to.dy, to.dx, 0};
    vertices[1] = {0, 0};
    slopes[1] = {from.dy, -from.dx, 0};
    vertices[2] = {from.xa, from.ya};

    const double my = (from.dy * (to.xa * to.dy - to.ya * to.dx) -
                       to.dy * (from.xa * from.dy - from.ya * from.dx)) /
                      denom;
    // from.dy and to.dy cannot both be 0 here, as denom would then have been 0.
    const double mx = from.dy != 0
                          ? from.xa + (my - from.ya) * from.dx / static_cast<double>(from.dy)
                          : to.xa + (my - to.ya) * to.dx / static_cast<double>(to.dy);
    // 1 / sin²(11° / 2): beyond it the miter becomes a bevel.
    constexpr double square_secant = 108.856472512142;
    // For width 4 turning from rightward to downward the tip is (2, -2): 32 against about 1742, so
    // the miter stays and fills the 2x2 pixels up and right of the point.
    int edges = 4;
    if ((mx * mx + my * my) * 4 > square_secant * width * width) {
        const double dx = to.xa - from.xa, dy = to.ya - from.ya;
        // Scales the longer component to 65536, so that the whole-number slope keeps the bevel's
        // direction closely.
        const double scale = std::max(std::fabs(dx), std::fabs(dy));
        slopes[2].dx = static_cast<int>((dx * 65536) / scale);
        slopes[2].dy = static_cast<int>((dy * 65536) / scale);
        slopes[2].k = ((from.xa + to.xa) * slopes[2].dy - (from.ya + to.ya) * slopes[2].dx) / 2.0;
        edges = 3;
    } else {
        // The sign makes the edges run round in order: out from one corner to the tip, then back
        // to the other.
        const int sign = swap_slopes ? -1 : 1;
        slopes[2] = {sign * from.dx, sign * from.dy, sign * from.k};
        vertices[3] = {mx, my};
        slopes[3] = {sign * to.dx, sign * to.dy, sign * to.k};
    }
    Edge left[4], right[4];
    int left_count = 0, right_count = 0;
    const int y = build_polygon(vertices, slopes, edges, from.x, from.y, left, right, left_count,
                                right_count);
    fill_between(y, left, left_count, right, right_count, spans);
}

// Enough for every shape of a few calm lines; a line of ever new shapes
// starts the table again rather than growing it.
constexpr size_t most_shapes = 4096;

const std::vector<LineSpan>& spans_of(const LineShapeKey& key, LineShapes& line_shapes) {
    auto& shapes = line_shapes.spans;
    const auto found = shapes.find(key);
    if (found != shapes.end()) return found->second;
    // Ends the life of references returned earlier, so a caller must be done with one list before
    // asking for the next.
    if (shapes.size() >= most_shapes) shapes.clear();
    std::vector<LineSpan> spans;
    Face start, end;
    if (key.dx2 == 0 && key.dy2 == 0) {
        wide_segment({0, 0}, {key.dx1, key.dy1}, key.width, start, end, spans);
    } else {
        // The two segments are drawn only for their faces and their spans thrown away; the kept
        // shape is the join alone, which may be empty.
        std::vector<LineSpan> segments;
        Face arriving_start, arriving_end;
        wide_segment({-key.dx1, -key.dy1}, {0, 0}, key.width, arriving_start, arriving_end,
                     segments);
        wide_segment({0, 0}, {key.dx2, key.dy2}, key.width, start, end, segments);
        line_join(start, arriving_end, key.width, spans);
    }
    return shapes.emplace(key, std::move(spans)).first->second;
}

void add_shape(const LineShapeKey& key, LinePoint at, LineShapes& shapes,
               std::vector<LineSpan>& spans) {
    for (const LineSpan& span : spans_of(key, shapes))
        spans.push_back({span.x + at.x, span.y + at.y, span.width});
}

}  // namespace

std::vector<LineSpan> wide_polyline_spans(const std::vector<LinePoint>& points, int line_width,
                                          LineShapes& shapes) {
    std::vector<LineSpan> spans;
    if (line_width < 2) return spans;
    // A polyline that ends where it began is joined there too.
    const bool closed = points.size() > 2 && points.front().x == points.back().x &&
                        points.front().y == points.back().y;
    LinePoint first, previous;  // the first and the last segment's direction
    bool any = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const LinePoint a = points[i], b = points[i + 1];
        // Repeated points are skipped: they have no direction, and a zero second direction in the
        // key means a lone segment.
        if (a.x != b.x || a.y != b.y) {
            const LinePoint direction{b.x - a.x, b.y - a.y};
            add_shape({line_width, direction.x, direction.y, 0, 0}, a, shapes, spans);
            if (any) {
                add_shape({line_width, previous.x, previous.y, direction.x, direction.y}, a, shapes,
                          spans);
            } else {
                first = direction;
            }
            previous = direction;
            any = true;
        }
        // Outside the test above, so that a closed line ending in a repeated point still gets its
        // last join.
        if (i + 2 == points.size() && any && closed)
            add_shape({line_width, previous.x, previous.y, first.x, first.y}, points.front(),
                      shapes, spans);
    }
    return spans;
}

std::vector<LineSpan> wide_polyline_spans(const std::vector<LinePoint>& points, int line_width) {
    LineShapes shapes;
    return wide_polyline_spans(points, line_width, shapes);
}

XImage bitmap_image(LineBitmap& bitmap) {
    XImage image{};
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.format = ZPixmap;
    // The image borrows the bitmap's bytes: the bitmap must outlive it unchanged in size, and
    // XDestroyImage, which would free them, must not be called on it.
    image.data = reinterpret_cast<char*>(bitmap.bits.data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 1;
    image.bytes_per_line = bitmap.stride;
    image.bits_per_pixel = 1;
    XInitImage(&image);
    return image;
}

namespace {

// A bitmap row's bytes, padded to whole 32-bit words.
int row_bytes(int width) {
    // A width of 32 takes 4 bytes and 33 takes 8, matching the bitmap_pad of 32 that bitmap_image
    // declares.
    return (width + 31) / 32 * 4;
}

}  // namespace

int line_bitmap_bytes(int width, int height) {
    return row_bytes(width) * height;
}

LineBitmap line_bitmap(const std::vector<LineSpan>& spans) {
    LineBitmap bitmap;
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const LineSpan& span : spans) {
        if (span.width <= 0) continue;
        left = std::min(left, span.x);
        top = std::min(top, span.y);
        right = std::max(right, span.x + span.width);
        bottom = std::max(bottom, span.y + 1);
    }
    // Holds only when no span had any width; the bitmap is then returned as constructed.
    if (left > right) return bitmap;
    bitmap.x = left;
    bitmap.y = top;
    bitmap.width = right - left;
    bitmap.height = bottom - top;
    bitmap.stride = row_bytes(bitmap.width);
    bitmap.bits.assign(static_cast<size_t>(bitmap.stride) * bitmap.height, 0);
    for (const LineSpan& span : spans) {
        if (span.width <= 0) continue;
        unsigned char* row =
            bitmap.bits.data() + static_cast<size_t>(span.y - bitmap.y) * bitmap.stride;
        // Pixel x is bit x % 8 of byte x / 8, lowest bit first. A span from 3 of width 10 sets
        // 0xf8 in byte 0 and 0x1f in byte 1; of width 2 it stays in one byte, where both masks
        // together leave 0x18. Bits are or-ed in, so overlapping spans do no harm.
        const int from = span.x - bitmap.x, to = from + span.width;  // one past the last
        const int first_byte = from / 8, last_byte = (to - 1) / 8;
        const unsigned first_mask = 0xffu << (from % 8);
        const unsigned last_mask = 0xffu >> (7 - (to - 1) % 8);
        if (first_byte == last_byte) {
            row[first_byte] |= static_cast<unsigned char>(first_mask & last_mask);
            continue;
        }
        row[first_byte] |= static_cast<unsigned char>(first_mask);
        std::fill(row + first_byte + 1, row + last_byte, static_cast<unsigned char>(0xff));
        row[last_byte] |= static_cast<unsigned char>(last_mask);
    }
    return bitmap;
}
