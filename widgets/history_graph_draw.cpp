#include <X11/Xlib.h>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/history_graph_layout.hpp"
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
    XDrawLine(graph.display, target, graph.gc, x1, y, x2, y);
}

}  // namespace

void XHistoryGraph::draw() {
    draw(window);
}

void XHistoryGraph::draw(Drawable target) {
    if (!visible) return;
    Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));
    clip_to_widget(*this);

    const HistoryGraphGeometry sizes = history_graph_geometry(*this);
    XFontStruct* title_font = widget_font(display, style, sizes.title_size, true);
    XFontStruct* legend_font = widget_font(display, style, sizes.legend_size, false);
    XFontStruct* axis_font = widget_font(display, style, sizes.axis_size, false);
    HistoryGraphLayout layout = history_graph_layout(
        *this, text_metrics(title_font), text_metrics(legend_font), text_metrics(axis_font));
    Rgb text_rgb = widget_text_rgb(style);

    draw_placed(*this, target, title_font, text_rgb, layout.title);
    int plot_right = layout.plot_left + layout.plot_width;
    for (int y : layout.grid_y)
        draw_horizontal_line(*this, target, grid_rgb, layout.plot_left, plot_right, y);
    for (const PlacedText& label : layout.tick_labels) {
        draw_placed(*this, target, legend_font, secondary_text_rgb, label);
    }
    draw_placed(*this, target, axis_font, secondary_text_rgb, layout.span_label);
    draw_placed(*this, target, axis_font, secondary_text_rgb, layout.now_label);
    for (const Polyline& line : layout.lines)
        draw_widget_polyline(*this, target, line.color, line.points);
    for (const PlacedLegendLine& entry : layout.legend) {
        if (entry.line.swatch) {
            XSetForeground(display, gc, widget_pixel(*this, entry.line.color));
            XFillRectangle(display, target, gc, entry.swatch_x, entry.swatch_y, layout.swatch_width,
                           layout.swatch_height);
        }
        draw_placed(*this, target, legend_font, text_rgb,
                    PlacedText{entry.line.text, entry.text_x, entry.baseline});
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    XDrawRectangle(display, target, gc, layout.plot_left, layout.plot_top,
                   static_cast<unsigned>(layout.plot_width),
                   static_cast<unsigned>(layout.plot_height));

    finish_widget_frame(*this, target, style);
}
