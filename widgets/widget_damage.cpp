#include "widgets/widget_damage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

void WidgetDamage::add_text(const TextMetrics& font, int x, int baseline, const std::string& text) {
    if (text.empty()) return;
    const int reach = font.overhang + 1;
    const int above = font.ascent + font.ink_above + 1;
    const int below = font.descent + font.ink_below + 1;
    add(FillRect{x - reach, baseline - above, font.width(text) + 2 * reach, above + below});
}

void WidgetDamage::add_polyline(const std::vector<XPoint>& points, int width) {
    const std::vector<XPoint> line = distinct_points(points);
    // Half the width, rounded up, and a pixel for where the edge falls.
    const int half = (width + 1) / 2 + 1;
    if (line.size() == 1) add(box_around(line[0].x, line[0].y, line[0].x, line[0].y, half));
    for (size_t i = 1; i < line.size(); ++i)
        add(box_around(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, half));
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const int reach = static_cast<int>(std::ceil(join_reach(line[i - 1], line[i], line[i + 1]) *
                                                     width / 2.0)) +
                          1;
        if (reach > half) add(box_around(line[i].x, line[i].y, line[i].x, line[i].y, reach));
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
    add_polyline(before, width);
    add_polyline(after, width);
}

bool same_points(const std::vector<XPoint>& a, const std::vector<XPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const XPoint& p, const XPoint& q) { return p.x == q.x && p.y == q.y; });
}
