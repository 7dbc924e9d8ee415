#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/rect.hpp"
#include "kit/rgb.hpp"

// What a widget draws, recorded: one item per X request, in the order they
// are sent, each with the GC values it needs and the box of the pixels it
// can touch. Playing a list (widgets/draw_context.hpp) sends the requests;
// comparing two lists says where their pixels can differ.

enum class ItemKind : uint8_t {
    fill,      // XFillRectangle of `rect`
    outline,   // XDrawRectangle of `rect` at `line_width`
    line,      // XDrawLine from (rect.x, rect.y) to (rect.width, rect.height) at `line_width`
    polyline,  // XDrawLines of `points` at `line_width`
    text,      // XDrawString of `text` at (rect.x, rect.y), the baseline, in `font`
    arc,       // XDrawArc in `rect` from `start` over `extent` (64ths of a degree)
    card,      // an anti-aliased card (kit/cards.hpp); a fill of `rect` where none can be drawn
};

// A card as draw_card takes it, and the key it is cached and composed by.
struct CardRequest {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int radius = 0;
    Rgb top, bottom, border;
    double shadow_scale = 1.0;
    std::optional<Rgb> backdrop;
    CardKey key;
};

struct DisplayItem {
    ItemKind kind = ItemKind::fill;
    // Clipped to the list's clip; a panel's card and its fallback fill are
    // not, so that a card's shadow reaches past the widget.
    bool clipped = true;
    unsigned long foreground = 0;
    int line_width = 0;  // outline, line, polyline and arc
    Font font = 0;       // text
    Rect rect;
    int start = 0, extent = 0;  // arc
    std::string text;
    // A text's advance before each of its characters and after the last,
    // from its origin, and how far its glyphs' ink can reach past them.
    std::vector<int> text_edges;
    int text_reach = 0;
    std::vector<XPoint> points;
    // How far each point's join reaches (join_reaches), worked out once.
    std::vector<int> reaches;
    // A card's request, shared by the copies of its item: a frame holds a
    // card or two among its many items, which stay small without it.
    std::shared_ptr<const CardRequest> card;
    // Every pixel the item can change lies here (within the list's clip,
    // when clipped).
    Rect ink;
};

// Whether two items send the same request with the same GC values: the
// same pixels over the same pixels.
bool same_item(const DisplayItem& a, const DisplayItem& b);

// One widget's items, and the rectangle its clipped items stay in: the
// widget's rectangle with the outline's last column and row.
struct DisplayList {
    Rect clip;
    std::vector<DisplayItem> items;
};

// The recording calls, one per request. Ink boxes are computed here, once.
void add_fill(DisplayList& list, unsigned long pixel, const Rect& rect, bool clipped = true);
void add_outline(DisplayList& list, unsigned long pixel, const Rect& rect, int line_width);
void add_line(DisplayList& list, unsigned long pixel, int x1, int y1, int x2, int y2,
              int line_width);
void add_polyline(DisplayList& list, unsigned long pixel, std::vector<XPoint> points,
                  int line_width);
// Nothing without a font or a text.
void add_text(DisplayList& list, unsigned long pixel, const XFontStruct* font, int x, int baseline,
              std::string text);
void add_arc(DisplayList& list, unsigned long pixel, const Rect& box, int start, int extent,
             int line_width);
// The request for a card over the rectangle from (x1, y1) to (x2, y2) at
// the current look, with the key it is drawn by (kit/cards.hpp, card_key).
CardRequest card_request(int x1, int y1, int x2, int y2, int radius, Rgb top, Rgb bottom,
                         Rgb border, double shadow_scale,
                         std::optional<Rgb> backdrop = std::nullopt);
// A card at the current look; `fallback` (in `pixel`) is painted instead
// when the card cannot be drawn at the time it is played.
void add_card(DisplayList& list, const CardRequest& card, unsigned long pixel,
              const Rect& fallback);

// Whether a card of that size can be drawn on the display at all: rounding
// active, more than 2 pixels each way, a screen of 8-bit channels.
bool card_possible(Display* display, int width, int height);

// The box an arc of that width, in a box from `start` over `extent`, can
// leave pixels in.
Rect arc_ink(const Rect& box, int start, int extent, int line_width);

// The box a text drawn at a baseline can leave ink in.
Rect text_ink(const XFontStruct* font, int x, int baseline, const std::string& text);

// How far from each point of a polyline of that width its join can leave
// pixels (a cap's half width at its ends). X leaves out segments of no
// length and joins those on either side, so a point repeated joins the
// nearest points that differ from it.
std::vector<int> join_reaches(const std::vector<XPoint>& line, int width);

// Whether two points in a row of the line are the same.
bool has_repeated_point(const std::vector<XPoint>& line);

// The box of a polyline item's points from `from` to one before `to`, the
// reach of their joins and caps included.
Rect run_box(const DisplayItem& item, size_t from, size_t to);

// A polyline item's join reaches: those it was recorded with, else worked
// out from its points into `worked_out`.
const std::vector<int>& item_reaches(const DisplayItem& item, std::vector<int>& worked_out);

// The boxes an item's pixels lie in, for telling whether it meets a part
// of the frame: an outline's four sides, else its ink.
bool item_intersects(const DisplayItem& item, const Rect& area);

// The boxes an outline's four sides lie in: top, bottom, left, right.
std::array<Rect, 4> outline_sides(const DisplayItem& item);

// The boxes an item's pixels lie in, held within its ink (which is
// clipped): an outline's four sides, else its ink.
struct InkBoxes {
    std::array<Rect, 4> boxes;
    size_t count = 0;
    const Rect* begin() const { return boxes.data(); }
    const Rect* end() const { return boxes.data() + count; }
};
InkBoxes ink_boxes(const DisplayItem& item);

// Whether two items can touch a pixel in common, so that the order they are
// drawn in can matter.
bool items_intersect(const DisplayItem& a, const DisplayItem& b);
