#pragma once

#include <vector>

#include "kit/rect.hpp"

struct DisplayItem;

// Where two items at the same place in a widget's list, the one played last
// time and the one recorded now, can leave different pixels. Either may be
// missing (an item that appears or disappears): then it is its whole ink.
// Where both draw alike (the same request and GC values) and only part of
// the drawing moved, it is that part: the characters of a text that
// changed, the sector between an arc's old and new end, the segments of a
// line near its points that moved, what a fill gained or lost. Otherwise it
// is both items' inks.
//
// The boxes are appended to `boxes`; they may overlap.
void add_item_changes(const DisplayItem* before, const DisplayItem* now, std::vector<Rect>& boxes);
