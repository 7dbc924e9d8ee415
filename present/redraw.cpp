#include <malloc.h>

#include <vector>

#include "kit/card_layer.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "present/frame.hpp"
#include "present/invalidator.hpp"
#include "present/window_state.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"

namespace {

using Lists = PlayedItems::Lists;

// Every widget's items, in the table's order.
void record_all(Dashboard& dashboard, Lists& lists, std::vector<bool>& drawn) {
    const size_t count = dashboard.widgets.size();
    lists.resize(count);
    drawn.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        const DashboardWidget& widget = dashboard.widgets[i];
        drawn[i] = widget.head->visible;
        widget.record(*widget.head, lists[i], dashboard.grouping);
    }
}

// Whether the frame can be drawn again in parts from what was played: the
// same look, and every widget where it was and still drawing (a widget that
// moved or stopped drawing would leave its old pixels).
bool drawable_in_parts(const PlayedItems& played, const Lists& lists,
                       const std::vector<bool>& drawn) {
    if (!played.valid || played.rounded != rounding_active()) return false;
    if (played.lists.size() != lists.size()) return false;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (played.drawn[i] != drawn[i] || !(played.lists[i].clip == lists[i].clip)) return false;
    }
    return true;
}

// Plays one pass into the frame; the rectangles it changed go to `changed`.
// False when a card was drawn that the layer does not hold, and the frame
// must be drawn again, fresh.
bool play_pass(Dashboard& dashboard, bool fresh, const Lists& lists, std::vector<Rect>& changed) {
    Frame& frame = dashboard.frame;
    const PlayedItems& played = dashboard.played;
    CardLayer* layer = frame.card_layer != 0 ? &frame.layer_cards : nullptr;
    DrawContext context = drawing_into(frame.display, frame.pixmap, frame.gc, layer);
    context.wide_lines = dashboard.wide_lines;
    context.line_stipple = &frame.line_stipple;
    context.line_shapes = &dashboard.line_shapes;
    if (fresh) {
        XSetForeground(frame.display, frame.gc, dashboard.background);
        XFillRectangle(frame.display, frame.pixmap, frame.gc, 0, 0, frame.width, frame.height);
    }
    if (layer != nullptr) {
        begin_card_frame(*layer,
                         CardFrame{frame.display, frame.pixmap, frame.card_layer, frame.gc,
                                   frame.width, frame.height, dashboard.background},
                         fresh);
    }
    if (fresh) {
        for (const DisplayList& list : lists) play(context, list);
        changed.assign(1, Rect{0, 0, frame.width, frame.height});
    } else {
        for (size_t i = 0; i < lists.size(); ++i) {
            const std::vector<Rect> rects = changed_rects(played.lists[i], lists[i]);
            play_changes(context, lists[i], rects);
            changed.insert(changed.end(), rects.begin(), rects.end());
        }
    }
    end_play(context);
    return layer == nullptr || end_card_frame(*layer);
}

// A frame of a new size composes its cards in memory, in regions as large
// as a card, and glibc keeps the pages freed after it for the heap: under
// a resize every 2 s the client grew by 0.7 MB in ten minutes, to what its
// largest sizes had needed. Given back after each new size's frame (the
// steady frame never comes here), it stays within what it holds.
void give_back_freed_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

void redraw(Dashboard& dashboard) {
    const WindowState& state = *dashboard.window_state;
    // Nothing of a window that is unmapped or wholly covered can be seen, so
    // nothing is drawn; the frame and the back buffer keep the last one,
    // which repairs the window when it shows again.
    if (!shows_frames(state)) return;
    if (!may_send_frame(dashboard.display, dashboard.pacing)) return;
    Frame& frame = dashboard.frame;
    const bool resized = fit_frame(frame, dashboard.display, dashboard.window, state.width,
                                   state.height, state.depth);
    bool fresh = resized;
    // A line's shapes follow the plot's size: a new size starts the table
    // again rather than keep the old sizes' up to its few thousand.
    if (resized) dashboard.line_shapes = LineShapes{};
    if (rounding_active() && frame.card_layer == 0) {
        make_card_layer(frame);
        fresh = true;
    }
    PlayedItems& played = dashboard.played;
    Lists& lists = played.spare;
    std::vector<bool>& drawn = played.spare_drawn;
    record_all(dashboard, lists, drawn);
    fresh = fresh || !drawable_in_parts(played, lists, drawn);
    std::vector<Rect> changed;
    if (!play_pass(dashboard, fresh, lists, changed)) {
        changed.clear();
        play_pass(dashboard, true, lists, changed);
    }
    std::swap(played.lists, played.spare);
    std::swap(played.drawn, played.spare_drawn);
    played.rounded = rounding_active();
    played.valid = true;
    if (frame.show_whole) changed.assign(1, Rect{0, 0, frame.width, frame.height});
    frame.show_whole = false;
    show_frame(frame, changed);
    ask_when_taken(dashboard.display, dashboard.pacing);
    XFlush(dashboard.display);
    capture_frame(dashboard.back_buffer, frame);
    if (resized) give_back_freed_memory();
}

bool handle_expose(Dashboard& dashboard, int x, int y, int width, int height) {
    if (repair_from_buffer(dashboard.back_buffer, dashboard.display, dashboard.window,
                           *dashboard.window_state, Rect{x, y, width, height}))
        return true;
    // The window lost pixels the redraw may not have changed.
    dashboard.frame.show_whole = true;
    return false;
}
