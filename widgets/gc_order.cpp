#include "widgets/gc_order.hpp"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/rect.hpp"
#include "widgets/display_list.hpp"
#include "widgets/grouping_scratch.hpp"

namespace {

// The GC values an item draws with, its foreground aside: items of one
// class differ at most in colour. A value the request does not use is left
// out, so that it does not tell items apart.
struct GcClass {
    ItemKind kind = ItemKind::fill;
    bool clipped = true;
    int line_width = 0;
    Font font = 0;

    friend bool operator==(const GcClass&, const GcClass&) = default;
};

GcClass gc_class(const DisplayItem& item) {
    GcClass values{item.kind, item.clipped, 0, 0};
    switch (item.kind) {
        case ItemKind::outline:
        case ItemKind::line:
        case ItemKind::polyline:
        case ItemKind::arc:
            values.line_width = item.line_width;
            break;
        case ItemKind::text:
            values.font = item.font;
            break;
        case ItemKind::fill:
        case ItemKind::card:
            break;
    }
    return values;
}

// The items placed so far, by the squares of a coarse grid over the
// list's clip their ink boxes cross, so that the items an item might meet
// are found among its neighbours instead of the whole list. A box beyond
// the clip counts in the squares at its edge, so boxes that meet share a
// square. Each square's items are a chain through one vector. A box over
// many squares (a line across a graph) is kept in a list of its own, which
// every look goes through, and a look over more squares than there are
// items placed goes through the items instead.
class InkSquares {
  public:
    InkSquares(const Rect& area, GroupingScratch& scratch) : area_(area), scratch_(scratch) {
        while ((area.width >> shift_) >= most_squares || (area.height >> shift_) >= most_squares)
            ++shift_;
        columns_ = (area.width >> shift_) + 1;
        rows_ = (area.height >> shift_) + 1;
        scratch_.last.assign(static_cast<size_t>(columns_) * rows_, none);
        scratch_.latest_run.assign(scratch_.last.size(), 0);
        scratch_.links.clear();
        scratch_.wide.clear();
    }

    void add(const Rect& box, uint32_t item, uint32_t run) {
        placed_ = std::max(placed_, item + 1);
        if (squares_crossed(box) > wide_squares) {
            if (scratch_.wide.empty() || scratch_.wide.back() != item)
                scratch_.wide.push_back(item);
            latest_wide_run_ = std::max(latest_wide_run_, run);
            return;
        }
        for_squares(box, [&](size_t square) {
            scratch_.links.emplace_back(item, scratch_.last[square]);
            scratch_.last[square] = static_cast<uint32_t>(scratch_.links.size() - 1);
            scratch_.latest_run[square] = std::max(scratch_.latest_run[square], run);
            return false;
        });
    }

    // Whether `visit` says true of any item of a run after `run` that the
    // box may meet; `visit` tells the runs apart, and an item may be
    // visited more than once. A square none of whose items is of a later
    // run is passed over.
    template <typename Visit>
    bool any_later_near(const Rect& box, uint32_t run, Visit visit) const {
        if (is_empty(box)) return false;
        if (squares_crossed(box) > placed_) {
            for (uint32_t item = 0; item < placed_; ++item)
                if (visit(item)) return true;
            return false;
        }
        if (latest_wide_run_ > run)
            for (uint32_t item : scratch_.wide)
                if (visit(item)) return true;
        return for_squares(box, [&](size_t square) {
            if (scratch_.latest_run[square] <= run) return false;
            for (uint32_t link = scratch_.last[square]; link != none;
                 link = scratch_.links[link].second)
                if (visit(scratch_.links[link].first)) return true;
            return false;
        });
    }

  private:
    static constexpr int most_squares = 64;  // each way
    static constexpr size_t wide_squares = 24;
    static constexpr uint32_t none = UINT32_MAX;

    int column(long x) const {
        return static_cast<int>(std::clamp((x - area_.x) >> shift_, 0L, columns_ - 1L));
    }
    int row(long y) const {
        return static_cast<int>(std::clamp((y - area_.y) >> shift_, 0L, rows_ - 1L));
    }

    size_t squares_crossed(const Rect& box) const {
        if (is_empty(box)) return 0;
        const size_t across = column(right_of(box) - 1) - column(box.x) + 1;
        const size_t down = row(bottom_of(box) - 1) - row(box.y) + 1;
        return across * down;
    }

    template <typename Each>
    bool for_squares(const Rect& box, Each each) const {
        if (is_empty(box)) return false;
        const int left = column(box.x), right = column(right_of(box) - 1);
        const int top = row(box.y), bottom = row(bottom_of(box) - 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (each(static_cast<size_t>(y) * columns_ + x)) return true;
        return false;
    }

    Rect area_;
    GroupingScratch& scratch_;
    int shift_ = 4;  // squares of 16 pixels, or larger in a large widget
    int columns_ = 1, rows_ = 1;
    uint32_t placed_ = 0;  // one past the latest item placed
    uint32_t latest_wide_run_ = 0;
};

// The run of consecutive items of one class that an item joins or starts.
// Runs are played in the order they were started; an item joins the last
// run of its class when it meets no item of a later run, so that it is
// played after every item it meets that came before it.
struct Runs {
    std::vector<uint32_t>& run_of;                   // by item
    std::vector<std::pair<GcClass, uint32_t>> last;  // by class, its latest run
    uint32_t count = 0;
    // No item joins a run started before the last item that nothing may
    // pass, so nothing passes it.
    uint32_t first_open = 0;

    uint32_t* last_of(const GcClass& values) {
        for (auto& [known, run] : last)
            if (known == values) return &run;
        return nullptr;
    }

    uint32_t start(const GcClass& values) {
        if (uint32_t* run = last_of(values)) {
            *run = count;
        } else {
            last.emplace_back(values, count);
        }
        return count++;
    }
};

// Whether the item meets any placed item of a run after `run`.
bool intersects_later(const std::vector<DisplayItem>& items, const InkSquares& squares,
                      const Runs& runs, std::vector<uint32_t>& seen_by, uint32_t item,
                      uint32_t run) {
    const DisplayItem& moving = items[item];
    for (const Rect& box : ink_boxes(moving)) {
        const bool met = squares.any_later_near(box, run, [&](uint32_t placed) {
            if (runs.run_of[placed] <= run || seen_by[placed] == item) return false;
            seen_by[placed] = item;
            return items_intersect(items[placed], moving);
        });
        if (met) return true;
    }
    return false;
}

// Puts the item at order[p] at each place p, a permutation of the indices,
// moving each item once: cycle by cycle, the first item of a cycle held
// aside while the others move up. The order is used up.
void put_in_order(std::vector<DisplayItem>& items, std::vector<uint32_t>& order) {
    constexpr uint32_t done = UINT32_MAX;
    for (uint32_t start = 0; start < items.size(); ++start) {
        if (order[start] == done) continue;
        if (order[start] == start) {
            order[start] = done;
            continue;
        }
        DisplayItem held = std::move(items[start]);
        uint32_t to = start;
        while (order[to] != start) {
            const uint32_t from = order[to];
            items[to] = std::move(items[from]);
            order[to] = done;
            to = from;
        }
        items[to] = std::move(held);
        order[to] = done;
    }
}

}  // namespace

void group_by_gc_values(DisplayList& list, GroupingScratch& scratch) {
    std::vector<DisplayItem>& items = list.items;
    if (items.size() < 3 || is_empty(list.clip)) return;
    InkSquares squares(list.clip, scratch);
    Runs runs{scratch.run_of, {}};
    runs.run_of.assign(items.size(), 0);
    std::vector<uint32_t>& seen_by = scratch.seen_by;
    seen_by.assign(items.size(), UINT32_MAX);
    const long clip_area = area_of(list.clip);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DisplayItem& item = items[i];
        const GcClass values = gc_class(item);
        // A card is passed by nothing, nor is an item over half the widget
        // or more (a panel's fill): testing every later item against it
        // would cost more than the few moves past it save.
        if (item.kind == ItemKind::card ||
            2 * area_of(intersection(item.ink, list.clip)) >= clip_area) {
            runs.run_of[i] = runs.start(values);
            runs.first_open = runs.count;
            continue;
        }
        // The last item stays last, so that the GC is left with the values
        // the widget's drawing ends with.
        const bool final_item = i + 1 == items.size();
        const uint32_t* last = runs.last_of(values);
        // The run started last has no later run an item could meet.
        if (!final_item && last != nullptr && *last >= runs.first_open &&
            (*last + 1 == runs.count ||
             !intersects_later(items, squares, runs, seen_by, i, *last))) {
            runs.run_of[i] = *last;
        } else {
            runs.run_of[i] = runs.start(values);
        }
        for (const Rect& box : ink_boxes(item)) squares.add(box, i, runs.run_of[i]);
    }
    if (std::is_sorted(runs.run_of.begin(), runs.run_of.end())) return;
    // The items run by run, each run in the order its items came.
    std::vector<uint32_t>& starts = scratch.starts;
    starts.assign(runs.count + 1, 0);
    for (uint32_t run : runs.run_of) ++starts[run + 1];
    for (uint32_t run = 0; run < runs.count; ++run) starts[run + 1] += starts[run];
    // The items in their new order, moved in place rather than into a
    // second list of them.
    std::vector<uint32_t>& order = seen_by;
    for (uint32_t i = 0; i < items.size(); ++i) order[starts[runs.run_of[i]]++] = i;
    put_in_order(items, order);
}
