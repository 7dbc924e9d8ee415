#pragma once

#include <X11/Xlib.h>

#include <vector>

// The part of a frame being drawn again, and the clip that keeps drawing in
// it.

// A set of pixels made of rectangles that may overlap, kept as rectangles
// that do not (as X's clips need them): each one added gives up what the
// ones before it cover.
class FramePart {
  public:
    void add(int x, int y, int width, int height);
    // Takes in a part that shares no pixel with this one, as it is.
    void add_apart(const FramePart& other);
    bool empty() const { return rects_.empty(); }
    const std::vector<XRectangle>& rects() const { return rects_; }
    // The smallest rectangle holding it; empty (width 0) when it is.
    XRectangle bounds() const;
    // Its rectangles' parts within the rectangle.
    std::vector<XRectangle> within(const XRectangle& rectangle) const;
    // Its part within the rectangle.
    FramePart cut_to(const XRectangle& rectangle) const;
    // Whether any of its pixels lies within the rectangle.
    bool meets(const XRectangle& rectangle) const;
    // How many pixels it holds.
    long area() const;

  private:
    std::vector<XRectangle> rects_;
};

// While set, whatever a widget draws into the frame, its panel and its
// card's copy from the card layer included, stays inside the part; outside
// it the frame keeps its pixels. The caller keeps the part and clears the
// clip (null) before it goes.
void set_frame_clip(const FramePart* part);
const FramePart* frame_clip();

// While it lives, the frame clip set before it (if any) is narrowed to its
// part within the rectangle; the one before comes back when it goes. What
// draws many small things under a part of many rectangles narrows it for
// each thing, so that neither the tests of what could show nor the server's
// clipping go through every rectangle for every line.
class FrameClipWithin {
  public:
    explicit FrameClipWithin(const XRectangle& rectangle);
    ~FrameClipWithin();
    FrameClipWithin(const FrameClipWithin&) = delete;
    FrameClipWithin& operator=(const FrameClipWithin&) = delete;

  private:
    const FramePart* outer_;
    FramePart inner_;
};

// Clips the GC to the rectangle and, while a frame clip is set, to that too;
// a clip the GC has already is not sent again.
void clip_gc(Display* display, GC gc, const XRectangle& rectangle);

// Says that the GC's clip was changed elsewhere (reset_gc_clip does).
void forget_gc_clip(GC gc);

// Clips the GC to the part.
void clip_gc_to_part(Display* display, GC gc, const FramePart& part);
