#include "widgets/display_list.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "kit/cards.hpp"
#include "kit/look.hpp"

namespace {

// X turns a join into a bevel where a miter would reach further than this
// many half widths from the joint (an angle under about 11 degrees).
constexpr double miter_limit = 10.43;

// How far a line's pixels reach from its path, a join's tip aside: half its
// width, rounded up (a pixel is drawn when its centre lies within).
int half_reach(int width) {
    return (width + 1) / 2;
}

// How far a thin line's pixels, or a wide one's square end, reach from its
// path, with a pixel to spare.
int line_reach(int width) {
    return width / 2 + 1;
}

bool same_point(const XPoint& a, const XPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// How far from the joint the outside of a join between the segments a-b and
// b-c reaches, in half widths: a miter's tip, or the bevel's corner.
double join_reach(const XPoint& a, const XPoint& b, const XPoint& c) {
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double cosine =
        (ux * vx + uy * vy) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    const double half_angle_sine = std::sqrt(std::max(0.0, (1.0 - cosine) / 2.0));
    if (half_angle_sine <= 0.0) return 1.0;
    const double miter = 1.0 / half_angle_sine;
    return miter > miter_limit ? 1.0 : miter;
}

// The reach of a join as join_reaches takes it, in pixels: the join's
// outside in half widths, rounded up, and a pixel to spare. The reach in
// half widths is at least one, never negative, so rounding up is the
// truncation plus one where a fraction is left.
int join_pixels(double half_widths, int width) {
    const double reach = half_widths * width / 2.0;
    const int whole = static_cast<int>(reach);
    return whole + (reach > whole ? 1 : 0) + 1;
}

// The joins of a line none of whose points repeats, each between the
// points beside it: one pass without runs to look for.
void joins_of_distinct_points(const std::vector<XPoint>& line, int width,
                              std::vector<int>& reaches) {
    const int least = half_reach(width);
    for (size_t k = 1; k + 1 < line.size(); ++k)
        reaches[k] =
            std::max(join_pixels(join_reach(line[k - 1], line[k], line[k + 1]), width), least);
}

Rect box_around(int x1, int y1, int x2, int y2, int reach) {
    return Rect{std::min(x1, x2) - reach, std::min(y1, y2) - reach,
                std::abs(x2 - x1) + 2 * reach + 1, std::abs(y2 - y1) + 2 * reach + 1};
}

// The box an arc of a circle's box from `start` over `extent` lies in: its
// two ends and the extreme points of the quarters it passes.
Rect arc_box(const Rect& box, int start, int extent) {
    const double cx = box.x + box.width / 2.0, cy = box.y + box.height / 2.0;
    const double rx = box.width / 2.0, ry = box.height / 2.0;
    if (std::abs(extent) >= 360 * 64) return box;
    double from = start / 64.0, to = (start + extent) / 64.0;
    if (from > to) std::swap(from, to);
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    auto take = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        const double x = cx + rx * std::cos(a), y = cy - ry * std::sin(a);
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    };
    take(from);
    take(to);
    for (double quarter = std::ceil(from / 90.0) * 90.0; quarter < to; quarter += 90.0)
        take(quarter);
    const int x1 = static_cast<int>(std::floor(left)) - 1,
              y1 = static_cast<int>(std::floor(top)) - 1;
    const int x2 = static_cast<int>(std::ceil(right)) + 2,
              y2 = static_cast<int>(std::ceil(bottom)) + 2;
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

// The box of the points from `from` to one before `to`, each grown by its
// reach: a segment lies within half a width of its path, and every
// point's reach is at least that.
Rect box_of_reaches(const std::vector<XPoint>& line, const std::vector<int>& reaches, size_t from,
                    size_t to) {
    if (from >= to) return Rect{};
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t j = from; j < to; ++j) {
        left = std::min(left, line[j].x - reaches[j]);
        top = std::min(top, line[j].y - reaches[j]);
        right = std::max(right, line[j].x + reaches[j] + 1);
        bottom = std::max(bottom, line[j].y + reaches[j] + 1);
    }
    return Rect{left, top, right - left, bottom - top};
}

// The item's ink held within the list's clip when the item is clipped.
void push(DisplayList& list, DisplayItem item) {
    if (item.clipped) item.ink = intersection(item.ink, list.clip);
    list.items.push_back(std::move(item));
}

}  // namespace

bool has_repeated_point(const std::vector<XPoint>& line) {
    for (size_t k = 1; k < line.size(); ++k)
        if (same_point(line[k - 1], line[k])) return true;
    return false;
}

bool same_item(const DisplayItem& a, const DisplayItem& b) {
    if (a.kind != b.kind || a.clipped != b.clipped || a.foreground != b.foreground ||
        a.line_width != b.line_width || a.font != b.font || !(a.rect == b.rect) ||
        a.start != b.start || a.extent != b.extent || a.text != b.text || !(a.ink == b.ink))
        return false;
    if (!std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), same_point))
        return false;
    if ((a.card != nullptr) != (b.card != nullptr)) return false;
    return !a.card ||
           (a.card->key == b.card->key && a.card->x1 == b.card->x1 && a.card->y1 == b.card->y1);
}

void add_fill(DisplayList& list, unsigned long pixel, const Rect& rect, bool clipped) {
    DisplayItem item;
    item.kind = ItemKind::fill;
    item.clipped = clipped;
    item.foreground = pixel;
    item.rect = rect;
    item.ink = rect;
    push(list, std::move(item));
}

void add_outline(DisplayList& list, unsigned long pixel, const Rect& rect, int line_width) {
    DisplayItem item;
    item.kind = ItemKind::outline;
    item.foreground = pixel;
    item.line_width = line_width;
    item.rect = rect;
    item.ink =
        grown(Rect{rect.x, rect.y, std::max(rect.width, 0) + 1, std::max(rect.height, 0) + 1},
              line_reach(line_width));
    push(list, std::move(item));
}

void add_line(DisplayList& list, unsigned long pixel, int x1, int y1, int x2, int y2,
              int line_width) {
    DisplayItem item;
    item.kind = ItemKind::line;
    item.foreground = pixel;
    item.line_width = line_width;
    item.rect = Rect{x1, y1, x2, y2};
    item.ink = box_around(x1, y1, x2, y2, line_reach(line_width));
    push(list, std::move(item));
}

void add_polyline(DisplayList& list, unsigned long pixel, std::vector<XPoint> points,
                  int line_width) {
    if (points.empty()) return;
    DisplayItem item;
    item.kind = ItemKind::polyline;
    item.foreground = pixel;
    item.line_width = line_width;
    item.reaches = join_reaches(points, line_width);
    item.ink = box_of_reaches(points, item.reaches, 0, points.size());
    item.points = std::move(points);
    push(list, std::move(item));
}

void add_text(DisplayList& list, unsigned long pixel, const XFontStruct* font, int x, int baseline,
              std::string text) {
    if (font == nullptr || text.empty()) return;
    DisplayItem item;
    item.kind = ItemKind::text;
    item.foreground = pixel;
    item.font = font->fid;
    item.rect = Rect{x, baseline, 0, 0};
    item.ink = text_ink(font, x, baseline, text);
    item.text_reach = item.rect.x - item.ink.x;
    item.text_edges.reserve(text.size() + 1);
    item.text_edges.push_back(0);
    // XTextWidth does not write through the font; its parameter is not const.
    auto* metrics = const_cast<XFontStruct*>(font);
    for (const char& character : text)
        item.text_edges.push_back(item.text_edges.back() + XTextWidth(metrics, &character, 1));
    item.text = std::move(text);
    push(list, std::move(item));
}

void add_arc(DisplayList& list, unsigned long pixel, const Rect& box, int start, int extent,
             int line_width) {
    DisplayItem item;
    item.kind = ItemKind::arc;
    item.foreground = pixel;
    item.line_width = line_width;
    item.rect = box;
    item.start = start;
    item.extent = extent;
    item.ink = arc_ink(box, start, extent, line_width);
    push(list, std::move(item));
}

CardRequest card_request(int x1, int y1, int x2, int y2, int radius, Rgb top, Rgb bottom,
                         Rgb border, double shadow_scale, std::optional<Rgb> backdrop) {
    const CardKey key =
        card_key(x1, y1, x2, y2, radius, top, bottom, border, shadow_scale, backdrop);
    return CardRequest{x1, y1, x2, y2, radius, top, bottom, border, shadow_scale, backdrop, key};
}

void add_card(DisplayList& list, const CardRequest& card, unsigned long pixel,
              const Rect& fallback) {
    DisplayItem item;
    item.kind = ItemKind::card;
    item.clipped = false;
    item.foreground = pixel;
    item.rect = fallback;
    item.card = std::make_shared<const CardRequest>(card);
    // The card's whole image, its shadow's margin included: finding the
    // visible pixels within it would cost a scan of the margin every frame.
    const int margin = card_margin(card.key);
    item.ink = bounding_box(Rect{card.x1 - margin, card.y1 - margin, card.key.width + 2 * margin,
                                 card_image_height(card.key)},
                            fallback);
    push(list, std::move(item));
}

bool card_possible(Display* display, int width, int height) {
    return rounding_active() && width > 2 && height > 2 && pixels_are_32_bit_rgb(display);
}

Rect arc_ink(const Rect& box, int start, int extent, int line_width) {
    return grown(arc_box(box, start, extent), line_reach(line_width));
}

Rect text_ink(const XFontStruct* font, int x, int baseline, const std::string& text) {
    const int ink_above = std::max(0, font->max_bounds.ascent - font->ascent);
    const int ink_below = std::max(0, font->max_bounds.descent - font->descent);
    const int overhang = std::max({0, -static_cast<int>(font->min_bounds.lbearing),
                                   font->max_bounds.rbearing - font->min_bounds.width});
    const int reach = overhang + 1;
    const int above = font->ascent + ink_above + 1;
    const int below = font->descent + ink_below + 1;
    // XTextWidth does not write through the font; its parameter is not const.
    const int width =
        XTextWidth(const_cast<XFontStruct*>(font), text.data(), static_cast<int>(text.size()));
    return Rect{x - reach, baseline - above, width + 2 * reach, above + below};
}

std::vector<int> join_reaches(const std::vector<XPoint>& line, int width) {
    std::vector<int> reaches(line.size(), half_reach(width));
    if (!has_repeated_point(line)) {
        joins_of_distinct_points(line, width, reaches);
        return reaches;
    }
    size_t first = 0;
    while (first < line.size()) {
        // The run of points equal to line[first].
        size_t last = first;
        while (last + 1 < line.size() && same_point(line[last + 1], line[first])) ++last;
        if (first > 0 && last + 1 < line.size()) {
            const int reach =
                join_pixels(join_reach(line[first - 1], line[first], line[last + 1]), width);
            std::fill(reaches.begin() + static_cast<long>(first),
                      reaches.begin() + static_cast<long>(last) + 1,
                      std::max(reach, half_reach(width)));
        }
        first = last + 1;
    }
    return reaches;
}

Rect run_box(const DisplayItem& item, size_t from, size_t to) {
    if (from == 0 && to == item.points.size()) return item.ink;
    std::vector<int> worked_out;
    return box_of_reaches(item.points, item_reaches(item, worked_out), from, to);
}

const std::vector<int>& item_reaches(const DisplayItem& item, std::vector<int>& worked_out) {
    if (item.reaches.size() == item.points.size()) return item.reaches;
    worked_out = join_reaches(item.points, item.line_width);
    return worked_out;
}

std::array<Rect, 4> outline_sides(const DisplayItem& item) {
    const Rect& r = item.rect;
    const int reach = line_reach(item.line_width);
    const int across = 2 * reach + 1;
    return {Rect{r.x - reach, r.y - reach, r.width + across, across},
            Rect{r.x - reach, r.y + r.height - reach, r.width + across, across},
            Rect{r.x - reach, r.y - reach, across, r.height + across},
            Rect{r.x + r.width - reach, r.y - reach, across, r.height + across}};
}

bool item_intersects(const DisplayItem& item, const Rect& area) {
    if (!intersects(item.ink, area)) return false;
    if (item.kind != ItemKind::outline) return true;
    const std::array<Rect, 4> sides = outline_sides(item);
    return std::any_of(sides.begin(), sides.end(),
                       [&](const Rect& side) { return intersects(side, area); });
}

InkBoxes ink_boxes(const DisplayItem& item) {
    if (item.kind != ItemKind::outline) return InkBoxes{{item.ink}, 1};
    InkBoxes boxes{outline_sides(item), 4};
    for (Rect& side : boxes.boxes) side = intersection(side, item.ink);
    return boxes;
}

bool items_intersect(const DisplayItem& a, const DisplayItem& b) {
    if (!intersects(a.ink, b.ink)) return false;
    const InkBoxes boxes = ink_boxes(a);
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const Rect& box) { return item_intersects(b, box); });
}
