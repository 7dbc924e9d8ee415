#pragma once

#include <X11/Xlib.h>

#include <vector>

// The part of a frame being drawn again, and the clip that keeps drawing in
// it.

// A set of pixels made of rectangles that may overlap, kept as disjoint
// rectangles in bands from the top down, each band's rectangles from the
// left (the order X's clips call YXBanded).
class FramePart {
  public:
    void add(int x, int y, int width, int height);
    bool empty() const { return added_.empty(); }
    const std::vector<XRectangle>& bands() const;
    // The smallest rectangle holding it; empty (width 0) when it is.
    XRectangle bounds() const;
    // Its rectangles' parts within the rectangle, still in bands.
    std::vector<XRectangle> within(const XRectangle& rectangle) const;
    // How many pixels it holds.
    long area() const;

  private:
    std::vector<XRectangle> added_;
    mutable std::vector<XRectangle> bands_;
    mutable bool banded_ = true;
};

// While set, whatever a widget draws into the frame, its panel and its
// card's copy from the card layer included, stays inside the part; outside
// it the frame keeps its pixels. The caller keeps the part and clears the
// clip (null) before it goes.
void set_frame_clip(const FramePart* part);
const FramePart* frame_clip();

// Clips the GC to the rectangle and, while a frame clip is set, to that too.
void clip_gc(Display* display, GC gc, const XRectangle& rectangle);

// Clips the GC to the part.
void clip_gc_to_part(Display* display, GC gc, const FramePart& part);
