/*
 * Records the graph as display items. The fonts are settled first, the layout is worked out from
 * their metrics, and the items are then added from back to front: panel, title, grid, labels,
 * curves, legend and outlines. Positions come from the layout, so what is measured there in one
 * font has to be drawn here in the same one.
 */
#include <X11/Xlib.h>

#include <utility>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

void add_placed(DisplayList& list, unsigned long pixel, const XFontStruct* font,
                const PlacedText& text) {
    add_text(list, pixel, font, text.x, text.baseline, text.text);
}

// The graph's three fonts.
struct GraphFonts {
    XFontStruct* title;
    XFontStruct* legend;
    XFontStruct* axis;
};

// Takes its sizes from the same function as `fit_fonts`, with the same weights, so the fonts
// loaded ahead of a frame are the ones used here; change both together.
GraphFonts graph_fonts(const XHistoryGraph& graph, const Style& style) {
    const HistoryGraphGeometry sizes =
        fitted_history_graph_geometry(graph, widget_fonts(graph, style));
    return GraphFonts{widget_font(graph.display, style, sizes.title_size, true),
                      widget_font(graph.display, style, sizes.legend_size, false),
                      widget_font(graph.display, style, sizes.axis_size, false)};
}

}  // namespace

void XHistoryGraph::draw(DisplayList& list) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    const bool card =
        add_widget_panel(list, *this, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));

    const GraphFonts fonts = graph_fonts(*this, style);
    // Not const: its lines' points move into the list.
    HistoryGraphLayout layout = history_graph_layout(
        *this, text_metrics(fonts.title), text_metrics(fonts.legend), text_metrics(fonts.axis));
    const unsigned long text = widget_pixel(*this, widget_text_rgb(style));
    const unsigned long secondary = widget_pixel(*this, secondary_text_rgb());
    add_placed(list, text, fonts.title, layout.title);
    const int plot_right = layout.plot_left + layout.plot_width;
    const int thin = thin_line_width(*this);
    for (int y : layout.grid_y)
        add_line(list, widget_pixel(*this, grid_rgb), layout.plot_left, y, plot_right, y, thin);
    // Labels thinned out by the layout have empty text. The rest use the legend's font, not the
    // axis font, because their widths and baselines were measured in it.
    for (const PlacedText& label : layout.tick_labels)
        if (!label.text.empty()) add_placed(list, secondary, fonts.legend, label);
    add_placed(list, secondary, fonts.axis, layout.span_label);
    add_placed(list, secondary, fonts.axis, layout.now_label);
    // Series with fewer than two plottable values have no line here. The moved points are not read
    // again below.
    for (Polyline& line : layout.lines)
        add_polyline(list, widget_pixel(*this, line.color), std::move(line.points),
                     wide_line_width(*this));
    for (const PlacedLegendLine& entry : layout.legend) {
        // A series folded onto two legend lines has its swatch on the first. At scale 1 the swatch
        // spans 8 to 26 from the left edge and both texts start at 32, so they line up.
        if (entry.line.swatch)
            add_fill(
                list, widget_pixel(*this, entry.line.color),
                Rect{entry.swatch_x, entry.swatch_y, layout.swatch_width, layout.swatch_height});
        add_text(list, text, fonts.legend, entry.text_x, entry.baseline, entry.line.text);
    }
    // Added after the curves so that their wide lines do not cover the plot's frame.
    add_outline(list, widget_pixel(*this, muted_rgb),
                Rect{layout.plot_left, layout.plot_top, layout.plot_width, layout.plot_height},
                thin);
    add_widget_outline(list, *this, style, card);
}
