#include "present/item_changes.hpp"

#include <algorithm>
#include <cstddef>

#include "widgets/display_list.hpp"

namespace {

bool drawn_alike(const DisplayItem& a, const DisplayItem& b) {
    return a.kind == b.kind && a.clipped == b.clipped && a.foreground == b.foreground &&
           a.line_width == b.line_width && a.font == b.font;
}

// Every pixel an item draws: an outline's in its four sides, anything
// else's in its ink.
void add_ink(const DisplayItem& item, std::vector<Rect>& boxes) {
    for (const Rect& box : ink_boxes(item)) boxes.push_back(box);
}

// Both inks; once where they are the same box (a fill that changed colour).
void add_inks(const DisplayItem& a, const DisplayItem& b, std::vector<Rect>& boxes) {
    add_ink(a, boxes);
    const bool same_box =
        a.ink == b.ink && a.kind != ItemKind::outline && b.kind != ItemKind::outline;
    if (!same_box) add_ink(b, boxes);
}

// A text in place: the characters both share at the start keep their
// pixels, and so do those at the end when they stay where they were; only
// the glyphs' overhang reaches into them.
void add_text_changes(const DisplayItem& a, const DisplayItem& b, std::vector<Rect>& boxes) {
    const std::string& old_text = a.text;
    const std::string& new_text = b.text;
    if (!(a.rect == b.rect) || a.text_edges.size() != old_text.size() + 1 ||
        b.text_edges.size() != new_text.size() + 1) {
        add_inks(a, b, boxes);
        return;
    }
    size_t prefix = 0;
    while (prefix < old_text.size() && prefix < new_text.size() &&
           old_text[prefix] == new_text[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
        ++suffix;
    const int start = a.text_edges[prefix];
    const int old_end = a.text_edges[old_text.size() - suffix];
    const int new_end = b.text_edges[new_text.size() - suffix];
    const int end =
        old_end == new_end ? old_end : std::max(a.text_edges.back(), b.text_edges.back());
    const int reach = std::max(a.text_reach, b.text_reach);
    const Rect line = bounding_box(a.ink, b.ink);
    boxes.push_back(intersection(
        line, Rect{a.rect.x + start - reach, line.y, end - start + 2 * reach, line.height}));
}

// An arc of a circle that kept one end: the sector between its old and new
// other end.
void add_arc_changes(const DisplayItem& a, const DisplayItem& b, std::vector<Rect>& boxes) {
    const bool circle = a.rect == b.rect && a.rect.width == a.rect.height;
    const int old_end = a.start + a.extent, new_end = b.start + b.extent;
    if (circle && a.start == b.start) {
        boxes.push_back(intersection(bounding_box(a.ink, b.ink),
                                     arc_ink(a.rect, old_end, new_end - old_end, a.line_width)));
    } else if (circle && old_end == new_end) {
        boxes.push_back(intersection(bounding_box(a.ink, b.ink),
                                     arc_ink(a.rect, a.start, b.start - a.start, a.line_width)));
    } else {
        add_inks(a, b, boxes);
    }
}

// The box a segment's pixels lie in, its joins' tips included.
Rect segment_box(const std::vector<XPoint>& line, const std::vector<int>& reaches, size_t k) {
    const XPoint& p = line[k];
    const XPoint& q = line[k + 1];
    const int left = std::min(p.x - reaches[k], q.x - reaches[k + 1]);
    const int top = std::min(p.y - reaches[k], q.y - reaches[k + 1]);
    const int right = std::max(p.x + reaches[k], q.x + reaches[k + 1]) + 1;
    const int bottom = std::max(p.y + reaches[k], q.y + reaches[k + 1]) + 1;
    return Rect{left, top, right - left, bottom - top};
}

// Lines of as many points, none repeated: a segment's pixels follow from
// its two points, and a join's from its point and the two beside it, within
// the box of either segment it joins. So where a point moves, the segments
// on either side of it hold all that changes, the joins at their far ends
// included.
void add_polyline_changes(const DisplayItem& a, const DisplayItem& b, std::vector<Rect>& boxes) {
    const std::vector<XPoint>& old_line = a.points;
    const std::vector<XPoint>& new_line = b.points;
    if (old_line.size() != new_line.size() || old_line.size() < 2 || has_repeated_point(old_line) ||
        has_repeated_point(new_line)) {
        add_inks(a, b, boxes);
        return;
    }
    const size_t count = old_line.size();
    auto moved = [&](size_t k) {
        return old_line[k].x != new_line[k].x || old_line[k].y != new_line[k].y;
    };
    std::vector<int> old_worked_out, new_worked_out;
    const std::vector<int>& old_reaches = item_reaches(a, old_worked_out);
    const std::vector<int>& new_reaches = item_reaches(b, new_worked_out);
    const Rect both = bounding_box(a.ink, b.ink);
    for (size_t k = 0; k + 1 < count; ++k) {
        if (!moved(k) && !moved(k + 1)) continue;
        boxes.push_back(intersection(both, segment_box(old_line, old_reaches, k)));
        boxes.push_back(intersection(both, segment_box(new_line, new_reaches, k)));
    }
}

// A fill of one colour: what it gained and what it lost.
void add_fill_changes(const DisplayItem& a, const DisplayItem& b, std::vector<Rect>& boxes) {
    add_difference(a.ink, b.ink, boxes);
    add_difference(b.ink, a.ink, boxes);
}

}  // namespace

void add_item_changes(const DisplayItem* before, const DisplayItem* now, std::vector<Rect>& boxes) {
    if (before == nullptr || now == nullptr) {
        if (before != nullptr) add_ink(*before, boxes);
        if (now != nullptr) add_ink(*now, boxes);
        return;
    }
    if (!drawn_alike(*before, *now)) {
        add_inks(*before, *now, boxes);
        return;
    }
    switch (now->kind) {
        case ItemKind::text:
            add_text_changes(*before, *now, boxes);
            break;
        case ItemKind::arc:
            add_arc_changes(*before, *now, boxes);
            break;
        case ItemKind::polyline:
            add_polyline_changes(*before, *now, boxes);
            break;
        case ItemKind::fill:
            add_fill_changes(*before, *now, boxes);
            break;
        default:
            add_inks(*before, *now, boxes);
            break;
    }
}
