#include <X11/Xlib.h>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/drawing.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/widget_frame.hpp"

namespace {

void draw_placed(const XHistoryGraph& graph, XFontStruct* font, Rgb color, const PlacedText& text) {
    draw_text(graph, font, color, text.x, text.baseline, text.text);
}

void draw_horizontal_line(const XHistoryGraph& graph, Rgb color, int x1, int x2, int y) {
    XSetForeground(graph.display, graph.gc, widget_pixel(graph, color));
    XDrawLine(graph.display, graph.window, graph.gc, x1, y, x2, y);
}

}  // namespace

void XHistoryGraph::draw() {
    if (!visible) return;
    Style style = widget_style(*this);
    paint_widget_panel(*this, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));

    HistoryFonts fonts;
    fonts.sizes = history_font_sizes(*this);
    XFontStruct* title_font = widget_font(display, style, fonts.sizes.title, true);
    XFontStruct* legend_font = widget_font(display, style, fonts.sizes.legend, false);
    XFontStruct* axis_font = widget_font(display, style, fonts.sizes.axis, false);
    fonts.title = text_metrics(title_font);
    fonts.legend = text_metrics(legend_font);
    fonts.axis = text_metrics(axis_font);
    HistoryGraphScene scene = history_graph_scene(*this, fonts);
    Rgb text_rgb = widget_text_rgb(style);

    draw_placed(*this, title_font, text_rgb, scene.title);
    int plot_right = scene.plot_left + scene.plot_width;
    for (int y : scene.grid_y)
        draw_horizontal_line(*this, grid_rgb, scene.plot_left, plot_right, y);
    for (const PlacedText& label : scene.tick_labels) {
        draw_placed(*this, legend_font, secondary_text_rgb, label);
    }
    draw_placed(*this, axis_font, secondary_text_rgb, scene.span_label);
    draw_placed(*this, axis_font, secondary_text_rgb, scene.now_label);
    for (const Polyline& line : scene.lines) draw_widget_polyline(*this, line.color, line.points);
    for (const PlacedLegendLine& entry : scene.legend) {
        if (entry.line.swatch) {
            XSetForeground(display, gc, widget_pixel(*this, entry.line.color));
            XFillRectangle(display, window, gc, entry.swatch_x, entry.swatch_y, 18, 4);
        }
        draw_placed(*this, legend_font, text_rgb,
                    PlacedText{entry.line.text, entry.text_x, entry.baseline});
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    XDrawRectangle(display, window, gc, scene.plot_left, scene.plot_top,
                   static_cast<unsigned>(scene.plot_width),
                   static_cast<unsigned>(scene.plot_height));

    finish_widget_frame(*this, style);
}
