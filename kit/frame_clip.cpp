#include "kit/frame_clip.hpp"

#include <algorithm>
#include <limits>

namespace {

const FramePart*& current_frame_clip() {
    static const FramePart* part = nullptr;
    return part;
}

short to_short(int value) {
    return static_cast<short>(std::clamp<int>(value, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max()));
}

unsigned short to_extent(int value) {
    return static_cast<unsigned short>(
        std::clamp<int>(value, 0, std::numeric_limits<unsigned short>::max()));
}

struct Interval {
    int left;
    int right;
};

// The x intervals of the rectangles spanning a band, merged.
std::vector<Interval> band_intervals(const std::vector<const XRectangle*>& active, int top,
                                     int bottom) {
    std::vector<Interval> intervals;
    for (const XRectangle* r : active) {
        if (r->y <= top && r->y + r->height >= bottom) intervals.push_back({r->x, r->x + r->width});
    }
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.left < b.left; });
    std::vector<Interval> merged;
    for (const Interval& interval : intervals) {
        if (!merged.empty() && interval.left <= merged.back().right) {
            merged.back().right = std::max(merged.back().right, interval.right);
        } else {
            merged.push_back(interval);
        }
    }
    return merged;
}

bool same_intervals(const std::vector<Interval>& a, const std::vector<Interval>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Interval& p, const Interval& q) {
                          return p.left == q.left && p.right == q.right;
                      });
}

}  // namespace

void FramePart::add(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    added_.push_back(XRectangle{to_short(x), to_short(y), to_extent(width), to_extent(height)});
    banded_ = false;
}

const std::vector<XRectangle>& FramePart::bands() const {
    if (banded_) return bands_;
    bands_.clear();
    // The band edges; between two of them, the same rectangles span the band.
    std::vector<int> edges;
    for (const XRectangle& r : added_) {
        edges.push_back(r.y);
        edges.push_back(r.y + r.height);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<const XRectangle*> by_top;
    for (const XRectangle& r : added_) by_top.push_back(&r);
    std::sort(by_top.begin(), by_top.end(),
              [](const XRectangle* a, const XRectangle* b) { return a->y < b->y; });
    std::vector<const XRectangle*> active;
    size_t next = 0;
    std::vector<Interval> previous;
    int previous_top = 0, previous_bottom = 0;
    auto emit = [&] {
        for (const Interval& interval : previous)
            bands_.push_back(XRectangle{to_short(interval.left), to_short(previous_top),
                                        to_extent(interval.right - interval.left),
                                        to_extent(previous_bottom - previous_top)});
    };
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        while (next < by_top.size() && by_top[next]->y <= top) active.push_back(by_top[next++]);
        std::erase_if(active, [&](const XRectangle* r) { return r->y + r->height <= top; });
        std::vector<Interval> intervals = band_intervals(active, top, bottom);
        // A band like the one above it, and touching it, makes that one taller.
        if (!previous.empty() && previous_bottom == top && same_intervals(previous, intervals)) {
            previous_bottom = bottom;
            continue;
        }
        emit();
        previous = std::move(intervals);
        previous_top = top;
        previous_bottom = bottom;
    }
    emit();
    banded_ = true;
    return bands_;
}

XRectangle FramePart::bounds() const {
    if (added_.empty()) return XRectangle{};
    int left = added_[0].x, top = added_[0].y;
    int right = left + added_[0].width, bottom = top + added_[0].height;
    for (const XRectangle& r : added_) {
        left = std::min<int>(left, r.x);
        top = std::min<int>(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return XRectangle{to_short(left), to_short(top), to_extent(right - left),
                      to_extent(bottom - top)};
}

std::vector<XRectangle> FramePart::within(const XRectangle& rectangle) const {
    std::vector<XRectangle> parts;
    for (const XRectangle& r : bands()) {
        const int left = std::max<int>(r.x, rectangle.x);
        const int top = std::max<int>(r.y, rectangle.y);
        const int right = std::min(r.x + r.width, rectangle.x + rectangle.width);
        const int bottom = std::min(r.y + r.height, rectangle.y + rectangle.height);
        if (right > left && bottom > top)
            parts.push_back(XRectangle{to_short(left), to_short(top), to_extent(right - left),
                                       to_extent(bottom - top)});
    }
    return parts;
}

long FramePart::area() const {
    long pixels = 0;
    for (const XRectangle& r : bands()) pixels += static_cast<long>(r.width) * r.height;
    return pixels;
}

void set_frame_clip(const FramePart* part) {
    current_frame_clip() = part;
}

const FramePart* frame_clip() {
    return current_frame_clip();
}

void clip_gc(Display* display, GC gc, const XRectangle& rectangle) {
    const FramePart* part = frame_clip();
    if (part == nullptr) {
        XRectangle only = rectangle;
        XSetClipRectangles(display, gc, 0, 0, &only, 1, Unsorted);
        return;
    }
    std::vector<XRectangle> parts = part->within(rectangle);
    XSetClipRectangles(display, gc, 0, 0, parts.data(), static_cast<int>(parts.size()), YXBanded);
}

void clip_gc_to_part(Display* display, GC gc, const FramePart& part) {
    std::vector<XRectangle> bands = part.bands();
    XSetClipRectangles(display, gc, 0, 0, bands.data(), static_cast<int>(bands.size()), YXBanded);
}
