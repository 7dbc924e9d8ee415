/*
 * Keeps a set of pixels as rectangles that do not overlap and uses it to limit drawing. One
 * process-wide pointer names the part in force; clip_gc cuts each requested rectangle to it and
 * sends the pieces to the server as the GC's clip. The last clip sent is remembered so that a
 * repeat costs nothing, and that memory must be dropped whenever the part or the GC's clip changes
 * by another way. FrameClipWithin swaps in a narrower part for a scope and puts the outer one
 * back.
 */
#include "kit/frame_clip.hpp"

#include <algorithm>
#include <limits>

namespace {

const FramePart*& current_frame_clip() {
    static const FramePart* part = nullptr;
    return part;
}

// The clip clip_gc last gave a GC under a frame clip.
struct SentClip {
    GC gc = nullptr;
    XRectangle rectangle{};
    const FramePart* part = nullptr;
};

SentClip& sent_clip() {
    static SentClip sent;
    return sent;
}

short to_short(int value) {
    return static_cast<short>(std::clamp<int>(value, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max()));
}

unsigned short to_extent(int value) {
    return static_cast<unsigned short>(
        std::clamp<int>(value, 0, std::numeric_limits<unsigned short>::max()));
}

// Edges as ints, with x2 and y2 just outside the box. An XRectangle's right edge can reach 32767 +
// 65535, which a short could not hold.
struct Box {
    int x1, y1, x2, y2;
};

Box box_of(const XRectangle& r) {
    return Box{r.x, r.y, r.x + r.width, r.y + r.height};
}

XRectangle rectangle_of(const Box& b) {
    return XRectangle{to_short(b.x1), to_short(b.y1), to_extent(b.x2 - b.x1),
                      to_extent(b.y2 - b.y1)};
}

// Boxes that merely touch do not overlap, as the far edges are exclusive.
bool overlapping(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// What of `piece` lies outside `cover`: up to four boxes, above, below, left
// and right of it.
void subtract(const Box& piece, const Box& cover, std::vector<Box>& out) {
    if (!overlapping(piece, cover)) {
        out.push_back(piece);
        return;
    }
    // The boxes above and below take the full width of the piece; those at the sides only the rows
    // between, so that no two overlap. Cutting 3..6 by 3..6 out of a 10 by 10 box leaves 30 + 40 +
    // 9 + 12 = 91 pixels, which is 100 - 9.
    if (piece.y1 < cover.y1) out.push_back(Box{piece.x1, piece.y1, piece.x2, cover.y1});
    if (cover.y2 < piece.y2) out.push_back(Box{piece.x1, cover.y2, piece.x2, piece.y2});
    const int top = std::max(piece.y1, cover.y1), bottom = std::min(piece.y2, cover.y2);
    if (piece.x1 < cover.x1) out.push_back(Box{piece.x1, top, cover.x1, bottom});
    if (cover.x2 < piece.x2) out.push_back(Box{cover.x2, top, piece.x2, bottom});
}

}  // namespace

void FramePart::add(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // What is still uncovered of the new rectangle, cut down by each held one in turn. With a 10
    // by 10 square held at 0,0, adding the same at 5,0 stores only the 5 by 10 strip at 10,0.
    std::vector<Box> pieces{Box{x, y, x + width, y + height}}, rest;
    for (const XRectangle& held : rects_) {
        const Box cover = box_of(held);
        // Most rectangles meet none of the pieces: those cost one test each.
        if (std::none_of(pieces.begin(), pieces.end(),
                         [&](const Box& piece) { return overlapping(piece, cover); }))
            continue;
        rest.clear();
        for (const Box& piece : pieces) subtract(piece, cover, rest);
        std::swap(pieces, rest);
        if (pieces.empty()) return;
    }
    for (const Box& piece : pieces) rects_.push_back(rectangle_of(piece));
}

// No overlap is looked for: parts that shared pixels would break the rule that the rectangles are
// disjoint, and area would count those pixels twice.
void FramePart::add_apart(const FramePart& other) {
    rects_.insert(rects_.end(), other.rects_.begin(), other.rects_.end());
}

XRectangle FramePart::bounds() const {
    if (rects_.empty()) return XRectangle{};
    Box all = box_of(rects_[0]);
    for (const XRectangle& r : rects_) {
        const Box b = box_of(r);
        all = Box{std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
                  std::max(all.y2, b.y2)};
    }
    return rectangle_of(all);
}

std::vector<XRectangle> FramePart::within(const XRectangle& rectangle) const {
    const Box limit = box_of(rectangle);
    std::vector<XRectangle> parts;
    for (const XRectangle& r : rects_) {
        const Box b = box_of(r);
        const Box part{std::max(b.x1, limit.x1), std::max(b.y1, limit.y1), std::min(b.x2, limit.x2),
                       std::min(b.y2, limit.y2)};
        // Drops empty intersections, whose edges meet or cross.
        if (part.x2 > part.x1 && part.y2 > part.y1) parts.push_back(rectangle_of(part));
    }
    return parts;
}

FramePart FramePart::cut_to(const XRectangle& rectangle) const {
    FramePart part;
    part.rects_ = within(rectangle);
    return part;
}

bool FramePart::meets(const XRectangle& rectangle) const {
    const Box limit = box_of(rectangle);
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const XRectangle& r) { return overlapping(box_of(r), limit); });
}

long FramePart::area() const {
    long pixels = 0;
    // A plain sum is right only because the rectangles are disjoint.
    for (const XRectangle& r : rects_) pixels += static_cast<long>(r.width) * r.height;
    return pixels;
}

void set_frame_clip(const FramePart* part) {
    current_frame_clip() = part;
    // Forgotten even when the same address is set again, since the part there may hold other
    // rectangles by now.
    sent_clip() = SentClip{};
}

const FramePart* frame_clip() {
    return current_frame_clip();
}

FrameClipWithin::FrameClipWithin(const XRectangle& rectangle) : outer_(frame_clip()) {
    if (outer_ == nullptr) return;
    inner_ = outer_->cut_to(rectangle);
    // The global pointer now leads into this object, which is one reason it cannot be copied.
    // Nested ones must end in reverse order, and the outer part must outlive them.
    set_frame_clip(&inner_);
}

FrameClipWithin::~FrameClipWithin() {
    if (outer_ != nullptr) set_frame_clip(outer_);
}

void clip_gc(Display* display, GC gc, const XRectangle& rectangle) {
    const FramePart* part = frame_clip();
    // Nothing is remembered here: the record serves only clips sent under a part, and
    // set_frame_clip emptied it when the part was cleared.
    if (part == nullptr) {
        XRectangle only = rectangle;
        XSetClipRectangles(display, gc, 0, 0, &only, 1, Unsorted);
        return;
    }
    SentClip& sent = sent_clip();
    if (sent.gc == gc && sent.part == part && sent.rectangle.x == rectangle.x &&
        sent.rectangle.y == rectangle.y && sent.rectangle.width == rectangle.width &&
        sent.rectangle.height == rectangle.height)
        return;
    sent = SentClip{gc, rectangle, part};
    std::vector<XRectangle> parts = part->within(rectangle);
    // If nothing of the rectangle lies in the part, the list is empty, which in X turns off all
    // drawing with the GC instead of lifting the clip.
    XSetClipRectangles(display, gc, 0, 0, parts.data(), static_cast<int>(parts.size()), Unsorted);
}

void forget_gc_clip(GC gc) {
    if (sent_clip().gc == gc) sent_clip() = SentClip{};
}

void clip_gc_to_part(Display* display, GC gc, const FramePart& part) {
    // The GC is about to get a clip the record does not describe; a later clip_gc could otherwise
    // take the old one as still in force.
    forget_gc_clip(gc);
    std::vector<XRectangle> rects = part.rects();
    XSetClipRectangles(display, gc, 0, 0, rects.data(), static_cast<int>(rects.size()), Unsorted);
}
