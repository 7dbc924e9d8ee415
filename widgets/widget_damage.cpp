#include "widgets/widget_damage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// X turns a join into a bevel where a miter would reach further than this
// many half widths from the joint (an angle under about 11 degrees).
constexpr double miter_limit = 10.43;

FillRect box_around(int x1, int y1, int x2, int y2, int reach) {
    const int left = std::min(x1, x2) - reach;
    const int top = std::min(y1, y2) - reach;
    return FillRect{left, top, std::abs(x2 - x1) + 2 * reach + 1,
                    std::abs(y2 - y1) + 2 * reach + 1};
}

// How far from the joint the outside of a join between the segments a-b and
// b-c reaches, in half widths: a miter's tip, or the bevel's corner.
double join_reach(const XPoint& a, const XPoint& b, const XPoint& c) {
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double cosine =
        (ux * vx + uy * vy) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    const double half_angle_sine = std::sqrt(std::max(0.0, (1.0 - cosine) / 2.0));
    if (half_angle_sine <= 0.0) return 1.0;
    const double miter = 1.0 / half_angle_sine;
    return miter > miter_limit ? 1.0 : miter;
}

}  // namespace

void WidgetDamage::add(const FillRect& rect) {
    if (whole || rect.width <= 0 || rect.height <= 0) return;
    rects.push_back(rect);
}

FillRect text_box(const TextMetrics& font, int x, int baseline, const std::string& text) {
    const int reach = font.overhang + 1;
    const int above = font.ascent + font.ink_above + 1;
    const int below = font.descent + font.ink_below + 1;
    return FillRect{x - reach, baseline - above, font.width(text) + 2 * reach, above + below};
}

void WidgetDamage::add_text(const TextMetrics& font, int x, int baseline, const std::string& text) {
    if (text.empty()) return;
    add(text_box(font, x, baseline, text));
}

namespace {

bool same_point(const XPoint& a, const XPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// How far a line's pixels reach from its path, a join's tip aside: half its
// width, rounded up (a pixel is drawn when its centre lies within).
int half_reach(int width) {
    return (width + 1) / 2;
}

}  // namespace

int farthest_join_reach(int width) {
    return static_cast<int>(std::ceil(miter_limit * width / 2.0)) + 1;
}

std::vector<int> join_reaches(const std::vector<XPoint>& line, int width) {
    std::vector<int> reaches(line.size(), half_reach(width));
    size_t first = 0;
    while (first < line.size()) {
        // The run of points equal to line[first].
        size_t last = first;
        while (last + 1 < line.size() && same_point(line[last + 1], line[first])) ++last;
        if (first > 0 && last + 1 < line.size()) {
            const double half_widths = join_reach(line[first - 1], line[first], line[last + 1]);
            const int reach = static_cast<int>(std::ceil(half_widths * width / 2.0)) + 1;
            std::fill(reaches.begin() + static_cast<long>(first),
                      reaches.begin() + static_cast<long>(last) + 1,
                      std::max(reach, half_reach(width)));
        }
        first = last + 1;
    }
    return reaches;
}

namespace {

// Segment i of the line and the joins at both its ends, whose reaches
// join_reaches gave.
void add_segment_boxes(const std::vector<XPoint>& line, const std::vector<int>& reaches, size_t i,
                       int width, std::vector<FillRect>& boxes) {
    const XPoint& a = line[i];
    const XPoint& b = line[i + 1];
    boxes.push_back(box_around(a.x, a.y, b.x, b.y, half_reach(width)));
    for (size_t j : {i, i + 1}) {
        if (reaches[j] > half_reach(width))
            boxes.push_back(box_around(line[j].x, line[j].y, line[j].x, line[j].y, reaches[j]));
    }
}

// Every segment and join of the line; a lone point as a cap.
void add_line_boxes(const std::vector<XPoint>& line, int width, std::vector<FillRect>& boxes) {
    if (line.size() == 1)
        boxes.push_back(box_around(line[0].x, line[0].y, line[0].x, line[0].y, half_reach(width)));
    const std::vector<int> reaches = join_reaches(line, width);
    for (size_t i = 0; i + 1 < line.size(); ++i) add_segment_boxes(line, reaches, i, width, boxes);
}

// The boxes as columns a few line widths wide, each as tall as the boxes
// that meet it reach: far fewer rectangles to send, and not much larger.
void add_as_columns(const std::vector<FillRect>& boxes, int width, WidgetDamage& damage) {
    if (boxes.empty()) return;
    int left = boxes[0].x, right = boxes[0].x + boxes[0].width;
    for (const FillRect& box : boxes) {
        left = std::min(left, box.x);
        right = std::max(right, box.x + box.width);
    }
    const int column = std::max(4 * width, 4);
    const size_t columns = static_cast<size_t>((right - left + column - 1) / column);
    std::vector<int> top(columns, INT32_MAX), bottom(columns, INT32_MIN);
    for (const FillRect& box : boxes) {
        const size_t first = static_cast<size_t>((box.x - left) / column);
        const size_t last = static_cast<size_t>((box.x + box.width - 1 - left) / column);
        for (size_t c = first; c <= last; ++c) {
            top[c] = std::min(top[c], box.y);
            bottom[c] = std::max(bottom[c], box.y + box.height);
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        if (top[c] > bottom[c]) continue;
        const int x = left + static_cast<int>(c) * column;
        damage.add(FillRect{x, top[c], std::min(column, right - x), bottom[c] - top[c]});
    }
}

}  // namespace

void WidgetDamage::add_polylines(const std::vector<const std::vector<XPoint>*>& lines, int width) {
    std::vector<FillRect> boxes;
    for (const std::vector<XPoint>* points : lines) add_line_boxes(*points, width, boxes);
    add_as_columns(boxes, width, *this);
}

FillRect polyline_box(const std::vector<XPoint>& line, int width) {
    if (line.empty()) return FillRect{};
    // A segment lies within half a width of its path, and every point's
    // reach is at least that.
    const std::vector<int> reaches = join_reaches(line, width);
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t j = 0; j < line.size(); ++j) {
        left = std::min(left, line[j].x - reaches[j]);
        top = std::min(top, line[j].y - reaches[j]);
        right = std::max(right, line[j].x + reaches[j] + 1);
        bottom = std::max(bottom, line[j].y + reaches[j] + 1);
    }
    return FillRect{left, top, right - left, bottom - top};
}

void WidgetDamage::add_text_change(const TextMetrics& font, int old_x, int old_baseline,
                                   const std::string& old_text, int new_x, int new_baseline,
                                   const std::string& new_text) {
    if (old_x == new_x && old_baseline == new_baseline && old_text == new_text) return;
    if (old_x != new_x || old_baseline != new_baseline) {
        add_text(font, old_x, old_baseline, old_text);
        add_text(font, new_x, new_baseline, new_text);
        return;
    }
    // In place, the characters both share at the start keep their pixels,
    // and so do those at the end when they stay where they were.
    size_t prefix = 0;
    while (prefix < old_text.size() && prefix < new_text.size() &&
           old_text[prefix] == new_text[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
        ++suffix;
    const int start = old_x + font.width(std::string_view(old_text).substr(0, prefix));
    const int old_end =
        old_x + font.width(std::string_view(old_text).substr(0, old_text.size() - suffix));
    const int new_end =
        new_x + font.width(std::string_view(new_text).substr(0, new_text.size() - suffix));
    const int end =
        old_end == new_end ? old_end : old_x + std::max(font.width(old_text), font.width(new_text));
    const FillRect whole_line = text_box(font, old_x, old_baseline, old_text);
    const int reach = font.overhang + 1;
    add(FillRect{start - reach, whole_line.y, end - start + 2 * reach, whole_line.height});
}

void WidgetDamage::add_polyline_change(const std::vector<XPoint>& before,
                                       const std::vector<XPoint>& after, int width) {
    if (same_points(before, after)) return;
    const bool same_columns =
        before.size() == after.size() &&
        std::equal(before.begin(), before.end(), after.begin(),
                   [](const XPoint& p, const XPoint& q) { return p.x == q.x; });
    if (!same_columns) {
        add_polylines({&before, &after}, width);
        return;
    }
    // A moved point changes the two segments it ends and the joins at their
    // ends; a segment further on keeps its pixels but near its join, which
    // the join's box holds.
    const size_t count = after.size();
    const std::vector<int> old_reaches = join_reaches(before, width);
    const std::vector<int> new_reaches = join_reaches(after, width);
    std::vector<FillRect> boxes;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (same_point(before[i], after[i]) && same_point(before[i + 1], after[i + 1])) continue;
        add_segment_boxes(before, old_reaches, i, width, boxes);
        add_segment_boxes(after, new_reaches, i, width, boxes);
    }
    add_as_columns(boxes, width, *this);
}

void WidgetDamage::hold_within(const FillRect& within) {
    std::vector<FillRect> held;
    for (const FillRect& rect : rects) {
        const int x1 = std::max(rect.x, within.x), y1 = std::max(rect.y, within.y);
        const int x2 = std::min(rect.x + rect.width, within.x + within.width);
        const int y2 = std::min(rect.y + rect.height, within.y + within.height);
        if (x2 > x1 && y2 > y1) held.push_back(FillRect{x1, y1, x2 - x1, y2 - y1});
    }
    rects = std::move(held);
}

namespace {

long area_of(const FillRect& rect) {
    return static_cast<long>(rect.width) * rect.height;
}

}  // namespace

FillRect box_holding(const FillRect& a, const FillRect& b) {
    const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
    const int x2 = std::max(a.x + a.width, b.x + b.width);
    const int y2 = std::max(a.y + a.height, b.y + b.height);
    return FillRect{x1, y1, x2 - x1, y2 - y1};
}

FillRect box_of_points(const std::vector<XPoint>& points) {
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const XPoint& point : points) {
        left = std::min<int>(left, point.x), right = std::max<int>(right, point.x);
        top = std::min<int>(top, point.y), bottom = std::max<int>(bottom, point.y);
    }
    return FillRect{left, top, right - left + 1, bottom - top + 1};
}

FillRect grown(const FillRect& box, int by) {
    return FillRect{box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

void WidgetDamage::merge_close(long spare) {
    std::vector<FillRect> merged;
    for (const FillRect& rect : rects) {
        if (!merged.empty()) {
            FillRect& last = merged.back();
            const FillRect both = box_holding(last, rect);
            if (area_of(both) <= area_of(last) + area_of(rect) + spare) {
                last = both;
                continue;
            }
        }
        merged.push_back(rect);
    }
    rects = std::move(merged);
}

bool same_points(const std::vector<XPoint>& a, const std::vector<XPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_point);
}
