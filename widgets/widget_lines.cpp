#include "widgets/widget_lines.hpp"

#include <algorithm>
#include <cstdlib>

#include "kit/frame_clip.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"

void set_line_width(const WidgetHead& head, int width) {
    XGCValues values;
    values.line_width = width;
    XChangeGC(head.display, head.gc, GCLineWidth, &values);
}

int thin_line_width(const WidgetHead& head) {
    return std::max(scaled(head, 1), 1);
}

void start_thin_lines(const WidgetHead& head) {
    set_line_width(head, thin_line_width(head));
}

FillRect outline_path(const WidgetHead& head) {
    // A wide line covers width / 2 pixels before its path and the rest after.
    const int width = thin_line_width(head);
    const int left = head.x1 + width / 2;
    const int top = head.y1 + width / 2;
    const int right = head.x2 - (width - 1) / 2;
    const int bottom = head.y2 - (width - 1) / 2;
    return FillRect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void draw_widget_outline(const WidgetHead& head, Drawable target) {
    const FillRect path = outline_path(head);
    XDrawRectangle(head.display, target, head.gc, path.x, path.y, static_cast<unsigned>(path.width),
                   static_cast<unsigned>(path.height));
}

std::vector<std::pair<size_t, size_t>> showing_runs(const std::vector<XPoint>& points, int width) {
    const FramePart* part = frame_clip();
    if (part == nullptr || points.size() < 2) return {{0, points.size()}};
    // As far as the line's joins and caps reach from each point.
    const std::vector<int> reaches = join_reaches(points, width);
    const int reach = *std::max_element(reaches.begin(), reaches.end());
    // The part's rectangles the line could meet at all.
    const std::vector<XRectangle> near =
        part->within(x_rectangle(grown(box_of_points(points), reach)));
    auto meets_near = [&](int x1, int y1, int x2, int y2) {
        return std::any_of(near.begin(), near.end(), [&](const XRectangle& r) {
            return x1 < r.x + r.width && r.x < x2 && y1 < r.y + r.height && r.y < y2;
        });
    };
    const size_t segments = points.size() - 1;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t k = 0; k < segments; ++k) {
        const XPoint& a = points[k];
        const XPoint& b = points[k + 1];
        const int segment_reach = std::max(reaches[k], reaches[k + 1]);
        if (!meets_near(std::min(a.x, b.x) - segment_reach, std::min(a.y, b.y) - segment_reach,
                        std::max(a.x, b.x) + segment_reach + 1,
                        std::max(a.y, b.y) + segment_reach + 1))
            continue;
        // Segments k - 1 to k + 1, as points.
        const size_t first = k > 0 ? k - 1 : 0;
        const size_t past_last = std::min(k + 1, segments - 1) + 2;
        if (!runs.empty() && first + 1 <= runs.back().second) {
            runs.back().second = std::max(runs.back().second, past_last);
        } else {
            runs.push_back({first, past_last});
        }
    }
    return runs;
}

void draw_widget_hline(const WidgetHead& head, Drawable target, int x1, int x2, int y) {
    const int reach = thin_line_width(head) / 2 + 1;
    if (!could_show(FillRect{std::min(x1, x2) - reach, y - reach, std::abs(x2 - x1) + 2 * reach + 1,
                             2 * reach + 1}))
        return;
    XDrawLine(head.display, target, head.gc, x1, y, x2, y);
}

void draw_widget_polyline(const WidgetHead& head, Drawable target, Rgb color,
                          const std::vector<XPoint>& points) {
    if (points.empty()) return;
    const int width = scaled(head, 2);
    const std::vector<std::pair<size_t, size_t>> runs = showing_runs(points, width);
    if (runs.empty()) return;
    XSetForeground(head.display, head.gc, widget_pixel(head, color));
    set_line_width(head, width);
    for (const auto& [from, to] : runs) {
        XDrawLines(head.display, target, head.gc, const_cast<XPoint*>(points.data() + from),
                   static_cast<int>(to - from), CoordModeOrigin);
    }
    set_line_width(head, thin_line_width(head));
}
