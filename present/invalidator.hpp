#pragma once

#include <vector>

#include "kit/rect.hpp"

struct DisplayList;
struct DrawContext;

// The one place that decides what of a frame is drawn again: a widget's
// items as it played them last time against the items it records now.
//
// Items are paired by their place, from the start and, past the middle
// where the lists differ, from the end. Where an item appears, disappears
// or differs, its ink boxes (old and new) change, or only the part of them
// that the pair draws differently (present/item_changes.hpp); everywhere
// else every item touching a pixel is the same item, or a pair drawing it
// alike, in the same order over the same background, so the pixel keeps
// its value.

// The rectangles, apart from each other and within the list's clip, where
// the widget drawn as `now` can differ from it drawn as `before`: none when
// every item is the same, the whole clip when the changes cover most of it
// or would need more rectangles than their clips are worth.
std::vector<Rect> changed_rects(const DisplayList& before, const DisplayList& now);

// Plays the list again within the rectangles: clipped to them, every item
// that meets them, in order, over the panel restored beneath; a band of
// rectangles at a time, so that neither the tests of which items meet them
// nor the server's clipping go through all of them for every item. Items
// that miss every rectangle are not sent.
void play_changes(DrawContext& context, const DisplayList& list, const std::vector<Rect>& rects);
