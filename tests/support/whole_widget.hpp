#pragma once

// A widget drawn whole into a window or pixmap of its own, outside any
// frame: its items recorded and played at once, as the tests and benchmarks
// that look at one widget's pixels draw it.

#include <X11/Xlib.h>

#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/widget_frame.hpp"

// Plays the whole list into the target with the widget's GC, leaving the GC
// unclipped; one into the widget's window is flushed, one into any other
// target (a frame's pixmap) is left in Xlib's buffer.
inline void draw_whole(const WidgetHead& head, Drawable target, const DisplayList& list) {
    DrawContext context = drawing_into(head.display, target, head.gc);
    play(context, list);
    end_play(context);
    if (target == head.window) XFlush(head.display);
}

template <typename Widget>
DisplayList recorded_list(const Widget& widget) {
    DisplayList list;
    record_list(widget, list);
    return list;
}

// Records the widget's items and plays them whole into the target, by
// default its window; changes nothing in the record.
template <typename Widget>
void draw_whole(const Widget& widget, Drawable target) {
    draw_whole(widget, target, recorded_list(widget));
}
template <typename Widget>
void draw_whole(const Widget& widget) {
    draw_whole(widget, widget.window, recorded_list(widget));
}
