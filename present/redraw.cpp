#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "kit/card_layer.hpp"
#include "kit/cards.hpp"
#include "kit/frame_clip.hpp"
#include "kit/look.hpp"
#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "present/frame.hpp"
#include "present/window_state.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_lines.hpp"

namespace {

// The widgets as they were when last drawn into the frame. A widget equal
// to its copy would draw the same pixels again, so it is left as it is.
struct DrawnWidgets {
    std::optional<XLoadBadge> load_badge;
    std::optional<XUsageBar> usage_bar;
    std::optional<XCoreGrid> core_grid;
    std::optional<XArcGauge> arc_gauge;
    std::optional<XHistoryGraph> history_graph;
    bool rounded = false;  // the look they were drawn in
};

DrawnWidgets& drawn_widgets() {
    static DrawnWidgets drawn;
    return drawn;
}

// Where a widget's pixels change from its copy last drawn to it as it is.
WidgetDamage damage_between(const XLoadBadge& a, const XLoadBadge& b) {
    return load_badge_damage(a, b);
}
WidgetDamage damage_between(const XUsageBar& a, const XUsageBar& b) {
    return usage_bar_damage(a, b);
}
WidgetDamage damage_between(const XCoreGrid& a, const XCoreGrid& b) {
    return core_grid_damage(a, b);
}
WidgetDamage damage_between(const XArcGauge& a, const XArcGauge& b) {
    return arc_gauge_damage(a, b);
}
WidgetDamage damage_between(const XHistoryGraph& a, const XHistoryGraph& b) {
    return history_graph_damage(a, b);
}

// What a pass over the widgets did to the frame.
struct Pass {
    bool fresh = false;
    bool complete = true;  // false: the frame must be drawn again, fresh
    FramePart changed;
    bool frame_gc_clipped = false;  // the frame's GC holds the clip of `changed`
};

// What a rectangle of damage may take in beyond its own pixels and its
// neighbour's, to become one rectangle with it.
constexpr long spare_pixels = 64;

// One widget's part in a pass: whether it is drawn again, and where.
struct WidgetPart {
    bool drawn = false;
    FramePart changed;  // within the widget, apart from every other widget's
};

// The rectangles of the widget that change since it was last drawn into the
// frame: all of it (with the outline's last column and row) when the pass
// is fresh or it changed beyond its figures, none when it draws the same
// pixels, else its damage, held within it. A widget that stopped drawing
// would leave its old pixels, so the frame starts over.
template <typename Widget>
WidgetPart part_of(const Widget* widget, const std::optional<Widget>& drawn, Pass& pass) {
    WidgetPart part;
    if (widget == nullptr) return part;
    const int left = widget->x1, top = widget->y1;
    const int right = widget->x2 + 1, bottom = widget->y2 + 1;
    WidgetDamage damage;
    damage.whole = pass.fresh || !drawn;
    if (!damage.whole) damage = damage_between(*drawn, *widget);
    if (damage.none()) return part;
    if (!widget->visible && !pass.fresh) {
        pass.complete = false;
        return part;
    }
    part.drawn = true;
    if (damage.whole) damage.rects = {FillRect{left, top, right - left, bottom - top}};
    // Fewer rectangles make shorter clips, sent with every request drawn
    // under them; a few spare pixels drawn again cost the server less.
    damage.merge_close(spare_pixels);
    for (const FillRect& rect : damage.rects) {
        const int x1 = std::max(rect.x, left), y1 = std::max(rect.y, top);
        const int x2 = std::min(rect.x + rect.width, right);
        const int y2 = std::min(rect.y + rect.height, bottom);
        if (x2 <= x1 || y2 <= y1) continue;
        part.changed.add(x1, y1, x2 - x1, y2 - y1);
    }
    // Widgets lie apart, and so do their parts.
    pass.changed.add_apart(part.changed);
    return part;
}

// Draws the widget again, only its part of the frame unless the pass is
// fresh.
template <typename Widget>
void draw_part(Widget* widget, std::optional<Widget>& drawn, const WidgetPart& part,
               const Frame& frame, bool fresh) {
    if (!part.drawn) return;
    if (!fresh) set_frame_clip(&part.changed);
    widget->draw(frame.pixmap);
    set_frame_clip(nullptr);
    drawn = *widget;
}

// Widgets draw in the order badge, bar, grid, gauge, graph; a missing one
// is skipped. A fresh pass starts from the window's background and draws
// every widget whole, composing the cards anew; any other draws, clipped to
// the changes of all of them, just the widgets that changed.
void draw_pass(Dashboard& dashboard, Frame& frame, bool fresh, Pass& pass) {
    pass.fresh = fresh;
    DrawnWidgets& drawn = drawn_widgets();
    if (drawn.rounded != rounding_active()) pass.fresh = true;
    if (rounding_active() && frame.card_layer == 0) {
        make_card_layer(frame);
        pass.fresh = true;
    }
    if (pass.fresh) {
        drawn = DrawnWidgets{};
        drawn.rounded = rounding_active();
        XSetForeground(frame.display, frame.gc, dashboard.background);
        XFillRectangle(frame.display, frame.pixmap, frame.gc, 0, 0, frame.width, frame.height);
    }
    const WidgetPart parts[] = {part_of(dashboard.load_badge, drawn.load_badge, pass),
                                part_of(dashboard.usage_bar, drawn.usage_bar, pass),
                                part_of(dashboard.core_grid, drawn.core_grid, pass),
                                part_of(dashboard.arc_gauge, drawn.arc_gauge, pass),
                                part_of(dashboard.history_graph, drawn.history_graph, pass)};
    if (!pass.complete) return;
    if (pass.fresh) {
        pass.changed.add(0, 0, frame.width, frame.height);
    } else {
        // Card backgrounds come from the layer through this GC: only under
        // what is drawn again.
        clip_gc_to_part(frame.display, frame.gc, pass.changed);
        pass.frame_gc_clipped = true;
    }
    begin_card_frame(CardFrame{frame.display, frame.pixmap, frame.card_layer, frame.gc, frame.width,
                               frame.height, dashboard.background},
                     pass.fresh);
    draw_part(dashboard.load_badge, drawn.load_badge, parts[0], frame, pass.fresh);
    draw_part(dashboard.usage_bar, drawn.usage_bar, parts[1], frame, pass.fresh);
    draw_part(dashboard.core_grid, drawn.core_grid, parts[2], frame, pass.fresh);
    draw_part(dashboard.arc_gauge, drawn.arc_gauge, parts[3], frame, pass.fresh);
    draw_part(dashboard.history_graph, drawn.history_graph, parts[4], frame, pass.fresh);
    if (!end_card_frame()) pass.complete = false;
}

}  // namespace

void redraw(Dashboard& dashboard) {
    Display* display = *dashboard.display;
    Window window = *dashboard.window;
    const WindowState& state = *dashboard.window_state;
    // Nothing of a window that is unmapped or wholly covered can be seen, so
    // nothing is drawn; the frame and the back buffer keep the last one,
    // which repairs the window when it shows again.
    if (!shows_frames(state)) return;
    bool fresh = fit_frame(display, window, state.width, state.height, state.depth);
    Frame& frame = current_frame();
    auto pass = std::make_unique<Pass>();
    draw_pass(dashboard, frame, fresh, *pass);
    if (!pass->complete) {
        reset_gc_clip(display, frame.gc);
        pass = std::make_unique<Pass>();
        draw_pass(dashboard, frame, true, *pass);
    }
    if (frame.show_whole) {
        pass->changed.add(0, 0, frame.width, frame.height);
        pass->frame_gc_clipped = false;
    }
    frame.show_whole = false;
    // The copy to the window goes through the same clip as the copies from
    // the card layer, when that is still set.
    if (!pass->frame_gc_clipped && !pass->changed.empty())
        clip_gc_to_part(display, frame.gc, pass->changed);
    show_frame(frame, pass->changed);
    reset_gc_clip(display, frame.gc);
    XFlush(display);
    capture_frame(frame);
}
