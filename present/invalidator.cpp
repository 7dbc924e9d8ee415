#include "present/invalidator.hpp"

#include <algorithm>
#include <cstddef>

#include "present/item_changes.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"

namespace {

// What a rectangle of change may take in beyond its own pixels and its
// neighbour's, to become one rectangle with it: a few spare pixels, or half
// as many again as both hold (the texts and the line of one cell), drawn
// again cost less than another rectangle to clip to and play in.
constexpr long spare_pixels = 64;
constexpr double spare_share = 0.5;

// Beyond this many rectangles, or this share of the widget, drawing the
// widget whole costs less than drawing it in parts.
constexpr size_t most_rects = 1024;
constexpr double most_share = 0.5;

// The rectangles played under one clip.
constexpr size_t band_rects = 16;

// Adds the box to the last one when the box holding both spares few
// pixels, else as a new one.
void take(std::vector<Rect>& boxes, const Rect& box) {
    if (is_empty(box)) return;
    if (!boxes.empty()) {
        Rect& last = boxes.back();
        const Rect both = bounding_box(last, box);
        const long held = area_of(last) + area_of(box);
        if (area_of(both) <= held + std::max(spare_pixels, static_cast<long>(spare_share * held))) {
            last = both;
            return;
        }
    }
    boxes.push_back(box);
}

// The boxes as rectangles that share no pixel, as X's clips need them:
// each gives up what the ones before it cover.
std::vector<Rect> disjoint_rects(const std::vector<Rect>& boxes) {
    std::vector<Rect> held, pieces, rest;
    for (const Rect& box : boxes) {
        pieces.assign(1, box);
        for (const Rect& cover : held) {
            if (std::none_of(pieces.begin(), pieces.end(),
                             [&](const Rect& piece) { return intersects(piece, cover); }))
                continue;
            rest.clear();
            for (const Rect& piece : pieces) add_difference(piece, cover, rest);
            std::swap(pieces, rest);
            if (pieces.empty()) break;
        }
        held.insert(held.end(), pieces.begin(), pieces.end());
    }
    return held;
}

}  // namespace

std::vector<Rect> changed_rects(const DisplayList& before, const DisplayList& now) {
    const std::vector<DisplayItem>& old_items = before.items;
    const std::vector<DisplayItem>& new_items = now.items;
    std::vector<Rect> boxes;
    // The changed items' boxes added up, where items overlap counted twice:
    // once they pass the share that is drawn whole, the change is taken to
    // cover the widget, without the cost of setting many boxes apart (all of
    // a large grid's tiles change at every tick on a busy machine).
    const double whole_area = most_share * static_cast<double>(area_of(now.clip));
    long boxes_area = 0;
    std::vector<Rect> changes;
    // Items are paired by their place from the start and, after the middle
    // where the lists differ, from the end: a bar that gained a segment
    // keeps its outline paired with its outline.
    const size_t shorter = std::min(old_items.size(), new_items.size());
    size_t suffix = 0;
    while (suffix < shorter && same_item(old_items[old_items.size() - 1 - suffix],
                                         new_items[new_items.size() - 1 - suffix]))
        ++suffix;
    const size_t old_middle = old_items.size() - suffix, new_middle = new_items.size() - suffix;
    const size_t count = std::max(old_middle, new_middle);
    for (size_t i = 0; i < count; ++i) {
        const DisplayItem* old_item = i < old_middle ? &old_items[i] : nullptr;
        const DisplayItem* new_item = i < new_middle ? &new_items[i] : nullptr;
        if (old_item != nullptr && new_item != nullptr && same_item(*old_item, *new_item)) continue;
        changes.clear();
        add_item_changes(old_item, new_item, changes);
        // Neither the count nor the area ever falls, and setting the boxes
        // apart only adds rectangles: once past either, the widget is whole.
        for (const Rect& change : changes) {
            const Rect box = intersection(change, now.clip);
            boxes_area += area_of(box);
            take(boxes, box);
            if (boxes.size() > most_rects || boxes_area > whole_area) return {now.clip};
        }
    }
    if (boxes.empty()) return {};
    std::vector<Rect> rects = disjoint_rects(boxes);
    long area = 0;
    for (const Rect& rect : rects) area += area_of(rect);
    if (rects.size() > most_rects || area > most_share * static_cast<double>(area_of(now.clip)))
        return {now.clip};
    return rects;
}

void play_changes(DrawContext& context, const DisplayList& list, const std::vector<Rect>& rects) {
    if (rects.empty()) return;
    const std::vector<Rect> inks = item_inks(list);
    std::vector<Rect> sorted = rects;
    std::sort(sorted.begin(), sorted.end(),
              [](const Rect& a, const Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // A few rectangles at a time, from the top: any grouping of rectangles
    // apart draws the same pixels; each group sends what meets it (the
    // panel beneath, at least) once, and small groups keep the tests and
    // the server's clips short.
    std::vector<Rect> band;
    for (const Rect& rect : sorted) {
        if (band.size() == band_rects) {
            play_within(context, list, band, inks);
            band.clear();
        }
        band.push_back(rect);
    }
    play_within(context, list, band, inks);
}
