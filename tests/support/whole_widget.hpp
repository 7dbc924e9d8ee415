#pragma once

// A widget drawn whole into a window or pixmap of its own, outside any
// frame: its items recorded and played at once, as the tests and benchmarks
// that look at one widget's pixels draw it.

#include <X11/Xlib.h>

#include "kit/wide_lines.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/grouping_scratch.hpp"
#include "widgets/line_stipple.hpp"
#include "widgets/widget_frame.hpp"

// What drawing widgets whole keeps from one drawing to the next, as the
// dashboard does from frame to frame: the grouping's scratch, how wide lines
// go, the shapes of their pixels and the bitmap they are stippled through,
// which `release` frees.
struct WholeDrawing {
    GroupingScratch grouping;
    WideLineForm wide_lines = WideLineForm::by_bytes;
    LineShapes line_shapes;
    LineStipple line_stipple;

    void release(Display* display) { release_line_stipple(line_stipple, display); }
};

// Plays the whole list into the target with the widget's GC, leaving the GC
// unclipped; one into the widget's window is flushed, one into any other
// target (a frame's pixmap) is left in Xlib's buffer.
inline void draw_whole(const WidgetHead& head, Drawable target, const DisplayList& list,
                       WholeDrawing& drawing) {
    DrawContext context = drawing_into(head.display, target, head.gc);
    context.wide_lines = drawing.wide_lines;
    context.line_stipple = &drawing.line_stipple;
    context.line_shapes = &drawing.line_shapes;
    play(context, list);
    end_play(context);
    if (target == head.window) XFlush(head.display);
}
inline void draw_whole(const WidgetHead& head, Drawable target, const DisplayList& list) {
    WholeDrawing drawing;
    draw_whole(head, target, list, drawing);
    drawing.release(head.display);
}

template <typename Widget>
DisplayList recorded_list(const Widget& widget, GroupingScratch& scratch) {
    DisplayList list;
    record_list(widget, list, scratch);
    return list;
}
template <typename Widget>
DisplayList recorded_list(const Widget& widget) {
    GroupingScratch scratch;
    return recorded_list(widget, scratch);
}

// Records the widget's items and plays them whole into the target, by
// default its window; changes nothing in the record.
template <typename Widget>
void draw_whole(const Widget& widget, Drawable target, WholeDrawing& drawing) {
    draw_whole(widget, target, recorded_list(widget, drawing.grouping), drawing);
}
template <typename Widget>
void draw_whole(const Widget& widget, Drawable target) {
    draw_whole(widget, target, recorded_list(widget));
}
template <typename Widget>
void draw_whole(const Widget& widget) {
    draw_whole(widget, widget.window, recorded_list(widget));
}
