#include "kit/frame_clip.hpp"

namespace {

Region& current_frame_clip() {
    static Region region = nullptr;
    return region;
}

}  // namespace

void set_frame_clip(Region region) {
    current_frame_clip() = region;
}

Region frame_clip() {
    return current_frame_clip();
}

void clip_gc(Display* display, GC gc, const XRectangle& rectangle) {
    Region clip = frame_clip();
    if (clip == nullptr) {
        XRectangle only = rectangle;
        XSetClipRectangles(display, gc, 0, 0, &only, 1, Unsorted);
        return;
    }
    Region region = XCreateRegion();
    XRectangle part = rectangle;
    XUnionRectWithRegion(&part, region, region);
    XIntersectRegion(region, clip, region);
    XSetRegion(display, gc, region);
    XDestroyRegion(region);
}
