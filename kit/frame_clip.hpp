#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The part of a frame being drawn again. While it is set, whatever a
// widget draws into the frame, its panel and its card's copy from the card
// layer included, stays inside it; outside it the frame keeps its pixels.

// Sets the clip (the caller keeps the region and clears the clip before it
// goes); None clears it.
void set_frame_clip(Region region);
Region frame_clip();

// Clips the GC to the rectangle and, while a frame clip is set, to that too.
void clip_gc(Display* display, GC gc, const XRectangle& rectangle);
