#include <X11/Xlib.h>

#include <algorithm>
#include <tuple>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

void draw_placed(const XHistoryGraph& graph, Drawable target, XFontStruct* font, Rgb color,
                 const PlacedText& text) {
    draw_text(graph, target, font, color, text.x, text.baseline, text.text);
}

void draw_horizontal_line(const XHistoryGraph& graph, Drawable target, Rgb color, int x1, int x2,
                          int y) {
    XSetForeground(graph.display, graph.gc, widget_pixel(graph, color));
    draw_widget_hline(graph, target, x1, x2, y);
}

// The graph's three fonts, and its layout from their metrics.
struct GraphFonts {
    XFontStruct* title;
    XFontStruct* legend;
    XFontStruct* axis;
};

GraphFonts graph_fonts(const XHistoryGraph& graph, const Style& style) {
    const HistoryGraphGeometry sizes =
        fitted_history_graph_geometry(graph, widget_fonts(graph, style));
    return GraphFonts{widget_font(graph.display, style, sizes.title_size, true),
                      widget_font(graph.display, style, sizes.legend_size, false),
                      widget_font(graph.display, style, sizes.axis_size, false)};
}

HistoryGraphLayout layout_in(const XHistoryGraph& graph, const GraphFonts& fonts) {
    return history_graph_layout(graph, text_metrics(fonts.title), text_metrics(fonts.legend),
                                text_metrics(fonts.axis));
}

}  // namespace

namespace {

// Everything of the graph but its series' values.
bool same_setup(const XHistoryGraph& a, const XHistoryGraph& b) {
    auto setup_of = [](const XHistoryGraph& g) {
        return std::tie(static_cast<const WidgetHead&>(g), g.span_seconds, g.capacity, g.y_min,
                        g.y_max, g.auto_scale, g.bg_rgb, g.use_bg_rgb, g.grid_rgb, g.muted_rgb);
    };
    return setup_of(a) == setup_of(b) &&
           std::equal(a.series.begin(), a.series.end(), b.series.begin(), b.series.end(),
                      [](const HistorySeries& p, const HistorySeries& q) {
                          return p.name == q.name && p.color == q.color;
                      });
}

}  // namespace

WidgetDamage history_graph_damage(const XHistoryGraph& before, const XHistoryGraph& after) {
    WidgetDamage damage;
    if (!same_setup(before, after)) {
        damage.whole = true;
        return damage;
    }
    if (!after.visible) return damage;
    const GraphFonts fonts = graph_fonts(after, widget_style(after));
    add_history_graph_changes(layout_in(before, fonts), layout_in(after, fonts),
                              text_metrics(fonts.legend), scaled(after, 2), damage);
    return damage;
}

void XHistoryGraph::draw() {
    draw(window);
}

void XHistoryGraph::draw(Drawable target) {
    if (!visible) return;
    Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));
    clip_to_widget(*this);

    const GraphFonts fonts = graph_fonts(*this, style);
    XFontStruct* title_font = fonts.title;
    XFontStruct* legend_font = fonts.legend;
    XFontStruct* axis_font = fonts.axis;
    HistoryGraphLayout layout = layout_in(*this, fonts);
    Rgb text_rgb = widget_text_rgb(style);

    draw_placed(*this, target, title_font, text_rgb, layout.title);
    int plot_right = layout.plot_left + layout.plot_width;
    for (int y : layout.grid_y)
        draw_horizontal_line(*this, target, grid_rgb, layout.plot_left, plot_right, y);
    for (const PlacedText& label : layout.tick_labels) {
        draw_placed(*this, target, legend_font, secondary_text_rgb(), label);
    }
    draw_placed(*this, target, axis_font, secondary_text_rgb(), layout.span_label);
    draw_placed(*this, target, axis_font, secondary_text_rgb(), layout.now_label);
    for (const Polyline& line : layout.lines)
        draw_widget_polyline(*this, target, line.color, line.points);
    for (const PlacedLegendLine& entry : layout.legend) {
        if (entry.line.swatch) {
            XSetForeground(display, gc, widget_pixel(*this, entry.line.color));
            fill_widget_rect(*this, target,
                             FillRect{entry.swatch_x, entry.swatch_y, layout.swatch_width,
                                      layout.swatch_height});
        }
        draw_placed(*this, target, legend_font, text_rgb,
                    PlacedText{entry.line.text, entry.text_x, entry.baseline});
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    outline_widget_rect(
        *this, target,
        FillRect{layout.plot_left, layout.plot_top, layout.plot_width, layout.plot_height},
        thin_line_width(*this));

    finish_widget_frame(*this, target, style);
}
