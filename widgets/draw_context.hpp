#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <utility>
#include <vector>

#include "kit/rect.hpp"

struct CardLayer;
struct DisplayList;
struct LineShapes;
struct LineStipple;

// How polylines wider than a pixel reach the server: drawn by its own
// wide-line code, as their pixels worked out here (kit/wide_lines.hpp) put
// into a bitmap and filled through it as a stipple, or, the default, each
// run as a bitmap where that takes no more than twice the bytes of its
// points, else by the server. The pixels are the same every way.
enum class WideLineForm { server, stippled, by_bytes };

// Where and how display items are played: the connection, the drawable and
// the GC they draw with, the part of the drawable drawn again (rectangles
// apart from each other: every item is then clipped to them, and none that
// misses them is sent), and, when the drawable is a frame whose cards come
// from a card layer (kit/card_layer.hpp) instead of being read back and
// blended, that layer; then how its wide lines go (a stippled line needs a
// bitmap, without which the server draws it) and where the shapes of their
// pixels are kept (without a table, each line works out its own).
//
// The context also knows what it last set in the GC, so that a value is
// sent only when it changes; a fresh context knows nothing of the GC.
struct DrawContext {
    Display* display = nullptr;
    Drawable drawable = 0;
    GC gc = nullptr;
    const std::vector<Rect>* part = nullptr;  // none: the whole drawable
    Rect part_bounds;
    CardLayer* card_layer = nullptr;
    WideLineForm wide_lines = WideLineForm::by_bytes;
    LineStipple* line_stipple = nullptr;
    LineShapes* line_shapes = nullptr;

    // What the GC holds, as far as this context set it.
    std::optional<unsigned long> foreground;
    std::optional<int> line_width;
    std::optional<Font> font;
    enum class Clip { unknown, none, rect, part } clip = Clip::unknown;
    Rect clip_rect;                                // when it is a rectangle
    const std::vector<Rect>* clip_part = nullptr;  // when it is the part
    std::optional<Pixmap> stipple;
    std::optional<std::pair<int, int>> stipple_origin;
};

// A context that knows nothing of the GC yet.
DrawContext drawing_into(Display* display, Drawable drawable, GC gc,
                         CardLayer* card_layer = nullptr);

// Sends the list's items in order, each clipped to the list's clip when it
// is clipped, else unclipped.
void play(DrawContext& context, const DisplayList& list);

// Plays the list within the part: clipped to its rectangles, the items that
// meet any of them. `inks` holds the items' ink boxes, in order, so that
// telling which items meet a part reads little memory.
void play_within(DrawContext& context, const DisplayList& list, const std::vector<Rect>& part,
                 const std::vector<Rect>& inks);

// The ink boxes of the list's items, in order.
std::vector<Rect> item_inks(const DisplayList& list);

// Leaves the GC unclipped.
void end_play(DrawContext& context);
