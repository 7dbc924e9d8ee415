#include "widgets/widget_damage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// The points without those that repeat the one before: X draws nothing for a
// segment of no length and joins the segments on either side of it.
std::vector<XPoint> distinct_points(const std::vector<XPoint>& points) {
    std::vector<XPoint> distinct;
    for (const XPoint& point : points) {
        if (!distinct.empty() && distinct.back().x == point.x && distinct.back().y == point.y)
            continue;
        distinct.push_back(point);
    }
    return distinct;
}

// How far from the joint the outside of a join between the segments a-b and
// b-c reaches, in half widths: a miter's tip, or the bevel's corner.
double join_reach(const XPoint& a, const XPoint& b, const XPoint& c) {
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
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

void WidgetDamage::add_polylines(const std::vector<const std::vector<XPoint>*>& lines, int width) {
    // Boxes around every segment and far-reaching join, then their columns.
    std::vector<FillRect> boxes;
    // Half the width, rounded up, and a pixel for where the edge falls.
    const int half = (width + 1) / 2 + 1;
    for (const std::vector<XPoint>* points : lines) {
        const std::vector<XPoint> line = distinct_points(*points);
        if (line.size() == 1)
            boxes.push_back(box_around(line[0].x, line[0].y, line[0].x, line[0].y, half));
        for (size_t i = 1; i < line.size(); ++i)
            boxes.push_back(box_around(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, half));
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            const int reach = static_cast<int>(std::ceil(
                                  join_reach(line[i - 1], line[i], line[i + 1]) * width / 2.0)) +
                              1;
            if (reach > half)
                boxes.push_back(box_around(line[i].x, line[i].y, line[i].x, line[i].y, reach));
        }
    }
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
        add(FillRect{x, top[c], std::min(column, right - x), bottom[c] - top[c]});
    }
}

void WidgetDamage::add_text_change(const TextMetrics& font, int old_x, int old_baseline,
                                   const std::string& old_text, int new_x, int new_baseline,
                                   const std::string& new_text) {
    if (old_x == new_x && old_baseline == new_baseline && old_text == new_text) return;
    add_text(font, old_x, old_baseline, old_text);
    add_text(font, new_x, new_baseline, new_text);
}

void WidgetDamage::add_polyline_change(const std::vector<XPoint>& before,
                                       const std::vector<XPoint>& after, int width) {
    if (same_points(before, after)) return;
    add_polylines({&before, &after}, width);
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

bool same_points(const std::vector<XPoint>& a, const std::vector<XPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const XPoint& p, const XPoint& q) { return p.x == q.x && p.y == q.y; });
}
