#pragma once

#include <X11/Xlib.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/widget.hpp"
#include "widgets/widget_text.hpp"

// Where a widget's pixels change when it is drawn again with new figures:
// nothing, some rectangles, or the whole widget. A rectangle may be larger
// than what changes, never smaller: everything outside the rectangles is
// drawn the same as before.
struct WidgetDamage {
    bool whole = false;
    std::vector<FillRect> rects;

    bool none() const { return !whole && rects.empty(); }

    void add(const FillRect& rect);

    // Where a text drawn at a baseline can leave ink, in a font of those
    // metrics.
    void add_text(const TextMetrics& font, int x, int baseline, const std::string& text);

    // Where polylines of that width can leave pixels, around each segment
    // and each join (a miter's tip included), as columns a few line widths
    // wide, each as tall as what the lines reach in it.
    void add_polylines(const std::vector<const std::vector<XPoint>*>& lines, int width);

    // The changes between two drawings of the same text slot: both where the
    // old text was and where the new one goes, when anything differs.
    void add_text_change(const TextMetrics& font, int old_x, int old_baseline,
                         const std::string& old_text, int new_x, int new_baseline,
                         const std::string& new_text);

    // Both polylines when their points differ.
    void add_polyline_change(const std::vector<XPoint>& before, const std::vector<XPoint>& after,
                             int width);

    // Every rectangle within `within`, the parts outside it dropped.
    void hold_within(const FillRect& within);

    // Takes each rectangle into the one before it when the box holding both
    // has at most `spare` pixels beyond theirs: fewer, larger rectangles.
    void merge_close(long spare);
};

// Whether two doubles are the same bit for bit: 0 and -0 differ (they
// print differently), a NaN is the same as itself.
inline bool same_bits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// How a widget whose one figure is its `value` changed since it was drawn:
// beyond the value (all of it is drawn again), not at all (the same value
// bit for bit, or hidden), or in the value alone.
enum class ValueChange { beyond_value, none, value };

template <typename Widget>
ValueChange value_change(const Widget& before, const Widget& after) {
    Widget before_setup = before, after_setup = after;
    before_setup.value = after_setup.value = 0.0;
    if (!(before_setup == after_setup)) return ValueChange::beyond_value;
    if (!after.visible || same_bits(before.value, after.value)) return ValueChange::none;
    return ValueChange::value;
}

// The box a text drawn at a baseline can leave ink in, in a font of those
// metrics.
FillRect text_box(const TextMetrics& font, int x, int baseline, const std::string& text);

// How far from each point of a polyline of that width its join can leave
// pixels (a cap's half width at its ends). X leaves out segments of no
// length and joins those on either side, so a point repeated joins the
// nearest points that differ from it.
std::vector<int> join_reaches(const std::vector<XPoint>& line, int width);

// The farthest any join of a polyline of that width can reach from its
// point: the sharpest miter X draws.
int farthest_join_reach(int width);

// The box a polyline of that width can leave pixels in, the tips of its
// joins included; empty (width 0) without points.
FillRect polyline_box(const std::vector<XPoint>& line, int width);

// The smallest box holding both.
FillRect box_holding(const FillRect& a, const FillRect& b);

// The box the points lie on (each inclusive); there must be one.
FillRect box_of_points(const std::vector<XPoint>& points);

// The box with `by` pixels more on every side.
FillRect grown(const FillRect& box, int by);

// Whether two point lists are the same.
bool same_points(const std::vector<XPoint>& a, const std::vector<XPoint>& b);
