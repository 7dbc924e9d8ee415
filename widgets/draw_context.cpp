#include "widgets/draw_context.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kit/card_layer.hpp"
#include "kit/cards.hpp"
#include "kit/wide_lines.hpp"
#include "kit/x_rect.hpp"
#include "widgets/display_list.hpp"
#include "widgets/line_stipple.hpp"

namespace {

void unclip(DrawContext& context) {
    if (context.clip == DrawContext::Clip::none) return;
    reset_gc_clip(context.display, context.gc);
    context.clip = DrawContext::Clip::none;
}

void clip_to_rect(DrawContext& context, const Rect& rect) {
    if (context.clip == DrawContext::Clip::rect && context.clip_rect == rect) return;
    XRectangle only = x_rectangle(rect);
    XSetClipRectangles(context.display, context.gc, 0, 0, &only, 1, Unsorted);
    context.clip = DrawContext::Clip::rect;
    context.clip_rect = rect;
}

void clip_to_part(DrawContext& context) {
    if (context.clip == DrawContext::Clip::part && context.clip_part == context.part) return;
    std::vector<XRectangle> rects;
    rects.reserve(context.part->size());
    for (const Rect& rect : *context.part) rects.push_back(x_rectangle(rect));
    XSetClipRectangles(context.display, context.gc, 0, 0, rects.data(),
                       static_cast<int>(rects.size()), Unsorted);
    context.clip = DrawContext::Clip::part;
    context.clip_part = context.part;
}

void set_foreground(DrawContext& context, unsigned long pixel) {
    if (context.foreground == pixel) return;
    XSetForeground(context.display, context.gc, pixel);
    context.foreground = pixel;
}

void set_line_width(DrawContext& context, int width) {
    if (context.line_width == width) return;
    XGCValues values;
    values.line_width = width;
    XChangeGC(context.display, context.gc, GCLineWidth, &values);
    context.line_width = width;
}

void set_font(DrawContext& context, Font font) {
    if (context.font == font) return;
    XSetFont(context.display, context.gc, font);
    context.font = font;
}

unsigned extent(int length) {
    return static_cast<unsigned>(std::max(length, 0));
}

void fill(DrawContext& context, const Rect& r) {
    XFillRectangle(context.display, context.drawable, context.gc, r.x, r.y, extent(r.width),
                   extent(r.height));
}

// The runs of a polyline's points to send within the part: each from the
// segment before one that comes near the part to the one after, so that
// where a run is cut off only what lies far from the part changes. Each
// run is its first point and one past its last.
std::vector<std::pair<size_t, size_t>> runs_within(const DrawContext& context,
                                                   const DisplayItem& item) {
    const std::vector<XPoint>& points = item.points;
    if (context.part == nullptr || points.size() < 3) return {{0, points.size()}};
    // The part's rectangles the line could meet at all, usually one or two.
    std::vector<Rect> near;
    for (const Rect& rect : *context.part) {
        if (!intersects(rect, item.ink)) continue;
        // Within one rectangle, all of the line shows.
        if (intersection(rect, item.ink) == item.ink) return {{0, points.size()}};
        near.push_back(rect);
    }
    std::vector<int> worked_out;
    const std::vector<int>& reaches = item_reaches(item, worked_out);
    const size_t segments = points.size() - 1;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t k = 0; k < segments; ++k) {
        const XPoint& a = points[k];
        const XPoint& b = points[k + 1];
        const int reach = std::max(reaches[k], reaches[k + 1]);
        const Rect segment{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                           std::abs(a.x - b.x) + 2 * reach + 1,
                           std::abs(a.y - b.y) + 2 * reach + 1};
        if (std::none_of(near.begin(), near.end(),
                         [&](const Rect& rect) { return intersects(segment, rect); }))
            continue;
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

// A run's bitmap goes where it takes no more than twice the bytes of its
// points: there the server fills it through a stipple faster than it
// steps the wide line, above all under a clip of many rectangles, where
// it clips every span of the line against each of them. A jagged line
// over a tall box costs more bytes as a bitmap than the server's work it
// saves, and stays the server's.
bool stippled(const DrawContext& context, const DisplayItem& item, size_t from, size_t to) {
    if (context.line_stipple == nullptr) return false;
    switch (context.wide_lines) {
        case WideLineForm::server:
            return false;
        case WideLineForm::stippled:
            return true;
        case WideLineForm::by_bytes:
            break;
    }
    const Rect box = run_box(item, from, to);
    constexpr int bytes_a_point = 4;
    return line_bitmap_bytes(box.width, box.height) <=
           2 * bytes_a_point * static_cast<int>(to - from);
}

// The run drawn by the server.
void draw_run(DrawContext& context, const DisplayItem& item, size_t from, size_t to) {
    set_line_width(context, item.line_width);
    XDrawLines(context.display, context.drawable, context.gc,
               const_cast<XPoint*>(item.points.data() + from), static_cast<int>(to - from),
               CoordModeOrigin);
}

// The row of the line bitmap a run's pixels are put from. Xlib
// tells libXcursor of a bitmap put whole at the bitmap's corner, in case it
// is a cursor's, which costs the two round trips `create_bitmap` avoids.
constexpr int bitmap_top = 1;

// The run's pixels, worked out here, put into the bitmap and filled in the
// foreground through it; the GC fills solid again after.
void fill_stippled_run(DrawContext& context, const DisplayItem& item, size_t from, size_t to) {
    std::vector<LinePoint> points;
    points.reserve(to - from);
    for (size_t i = from; i < to; ++i) points.push_back({item.points[i].x, item.points[i].y});
    LineBitmap bitmap =
        line_bitmap(context.line_shapes != nullptr
                        ? wide_polyline_spans(points, item.line_width, *context.line_shapes)
                        : wide_polyline_spans(points, item.line_width));
    if (bitmap.width == 0) return;
    Display* display = context.display;
    LineStipple* stipple = context.line_stipple;
    if (!fit_line_stipple(*stipple, display, context.drawable, bitmap.width,
                          bitmap_top + bitmap.height)) {
        draw_run(context, item, from, to);
        return;
    }
    XImage image = bitmap_image(bitmap);
    XPutImage(display, stipple->pixmap, stipple->gc, &image, 0, 0, 0, bitmap_top,
              static_cast<unsigned>(bitmap.width), static_cast<unsigned>(bitmap.height));
    XGCValues values;
    unsigned long mask = GCFillStyle;
    values.fill_style = FillStippled;
    if (context.stipple != stipple->pixmap) {
        values.stipple = stipple->pixmap;
        mask |= GCStipple;
        context.stipple = stipple->pixmap;
    }
    const std::pair<int, int> origin{bitmap.x, bitmap.y - bitmap_top};
    if (context.stipple_origin != origin) {
        values.ts_x_origin = origin.first;
        values.ts_y_origin = origin.second;
        mask |= GCTileStipXOrigin | GCTileStipYOrigin;
        context.stipple_origin = origin;
    }
    XChangeGC(display, context.gc, mask, &values);
    XFillRectangle(display, context.drawable, context.gc, bitmap.x, bitmap.y,
                   static_cast<unsigned>(bitmap.width), static_cast<unsigned>(bitmap.height));
    XSetFillStyle(display, context.gc, FillSolid);
}

void play_polyline(DrawContext& context, const DisplayItem& item) {
    for (const auto& [from, to] : runs_within(context, item)) {
        if (item.line_width >= 2 && stippled(context, item, from, to)) {
            fill_stippled_run(context, item, from, to);
        } else {
            draw_run(context, item, from, to);
        }
    }
}

void play_card(DrawContext& context, const DisplayItem& item) {
    const CardRequest& card = *item.card;
    if (context.card_layer != nullptr) {
        draw_frame_card(*context.card_layer, card.key, card.x1, card.y1, context.part);
        return;
    }
    const bool drawn = draw_card(context.display, context.drawable, context.gc, card.x1, card.y1,
                                 card.x2, card.y2, card.radius, card.top, card.bottom, card.border,
                                 card.shadow_scale, card.backdrop);
    // A card read back and blended may leave the GC unclipped.
    context.clip = DrawContext::Clip::unknown;
    if (drawn) return;
    // A card is not clipped but to the part.
    if (context.part != nullptr) {
        clip_to_part(context);
    } else {
        unclip(context);
    }
    set_foreground(context, item.foreground);
    fill(context, item.rect);
}

void play_item(DrawContext& context, const DisplayItem& item) {
    Display* display = context.display;
    const Drawable target = context.drawable;
    const GC gc = context.gc;
    if (item.kind == ItemKind::card) {
        play_card(context, item);
        return;
    }
    set_foreground(context, item.foreground);
    const Rect& r = item.rect;
    switch (item.kind) {
        case ItemKind::fill:
            fill(context, r);
            break;
        case ItemKind::outline:
            set_line_width(context, item.line_width);
            XDrawRectangle(display, target, gc, r.x, r.y, extent(r.width), extent(r.height));
            break;
        case ItemKind::line:
            set_line_width(context, item.line_width);
            XDrawLine(display, target, gc, r.x, r.y, r.width, r.height);
            break;
        case ItemKind::polyline:
            play_polyline(context, item);
            break;
        case ItemKind::text:
            set_font(context, item.font);
            XDrawString(display, target, gc, r.x, r.y, item.text.data(),
                        static_cast<int>(item.text.size()));
            break;
        case ItemKind::arc:
            set_line_width(context, item.line_width);
            XDrawArc(display, target, gc, r.x, r.y, extent(r.width), extent(r.height), item.start,
                     item.extent);
            break;
        case ItemKind::card:
            break;
    }
}

}  // namespace

DrawContext drawing_into(Display* display, Drawable drawable, GC gc, CardLayer* card_layer) {
    DrawContext context;
    context.display = display;
    context.drawable = drawable;
    context.gc = gc;
    context.card_layer = card_layer;
    return context;
}

void play(DrawContext& context, const DisplayList& list) {
    for (const DisplayItem& item : list.items) {
        if (item.clipped) {
            clip_to_rect(context, list.clip);
        } else {
            unclip(context);
        }
        play_item(context, item);
    }
}

std::vector<Rect> item_inks(const DisplayList& list) {
    std::vector<Rect> inks;
    inks.reserve(list.items.size());
    for (const DisplayItem& item : list.items) inks.push_back(item.ink);
    return inks;
}

void play_within(DrawContext& context, const DisplayList& list, const std::vector<Rect>& part,
                 const std::vector<Rect>& inks) {
    if (part.empty()) return;
    Rect bounds;
    for (const Rect& rect : part) bounds = bounding_box(bounds, rect);
    context.part = &part;
    context.part_bounds = bounds;
    for (size_t i = 0; i < inks.size(); ++i) {
        const Rect& ink = inks[i];
        if (!intersects(ink, bounds)) continue;
        const DisplayItem& item = list.items[i];
        if (std::none_of(part.begin(), part.end(), [&](const Rect& rect) {
                return intersects(ink, rect) && item_intersects(item, rect);
            }))
            continue;
        clip_to_part(context);
        play_item(context, item);
    }
    context.part = nullptr;
    // The next part may be another vector at the same address.
    if (context.clip == DrawContext::Clip::part) context.clip = DrawContext::Clip::unknown;
}

void end_play(DrawContext& context) {
    unclip(context);
}
