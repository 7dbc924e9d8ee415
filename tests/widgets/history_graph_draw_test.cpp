// The history graph drawn into a window on a real server and read back.

#include "tests/support/widget_window.hpp"

#include "kit/fonts.hpp"
#include "kit/panels.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/whole_widget.hpp"
#include "widgets/history_graph_layout.hpp"

namespace {

const Rgb green{0, 170, 70};
const Rgb grey{100, 100, 100};
const Rgb white{255, 255, 255};

class HistoryGraphDrawing : public WidgetWindow {
  protected:
    XHistoryGraph make_graph() { return total_cpu_graph(place(history_graph_needs.place)); }

    // The fonts the draw picks, measured for real.
    struct Fonts {
        HistoryGraphGeometry sizes;
        TextMetrics title;
        TextMetrics legend;
        TextMetrics axis;
    };
    // The sizes come first because each font is picked by one of them. Laying the graph out again
    // with these metrics keeps the probed pixels right whatever fonts the server has.
    Fonts fonts_of(const XHistoryGraph& graph) {
        Fonts fonts;
        fonts.sizes = history_graph_geometry(graph);
        fonts.title = text_metrics(fixed_font(display_, fonts.sizes.title_size, true));
        fonts.legend = text_metrics(fixed_font(display_, fonts.sizes.legend_size, false));
        fonts.axis = text_metrics(fixed_font(display_, fonts.sizes.axis_size, false));
        return fonts;
    }
    HistoryGraphLayout layout_of(const XHistoryGraph& graph) {
        Fonts fonts = fonts_of(graph);
        return history_graph_layout(graph, fonts.title, fonts.legend, fonts.axis);
    }

    // Turns a value on the 0..100 scale into a window row. Rows grow downwards, so the height is
    // taken off the plot's bottom, and int() cuts the fraction: with a plot top of 474 and a
    // height of 262, 30 gives 736 - 78 = 658. Values over 100 land above the plot.
    static int height_of(const HistoryGraphLayout& layout, double value) {
        return layout.plot_top + layout.plot_height - int(value / 100.0 * layout.plot_height);
    }
};

}  // namespace

TEST_F(HistoryGraphDrawing, EveryPartInItsPlaceAndColour) {
    XHistoryGraph graph = make_graph();
    // Sample k is drawn at k / 119 of the plot's width, so the jump from sample 59 to 60 falls at
    // the middle.
    for (int k = 0; k < 120; ++k) graph.append_sample(k < 60 ? 30.0 : 90.0);
    draw_whole(graph);
    auto image = capture();
    Fonts fonts = fonts_of(graph);
    HistoryGraphLayout layout = history_graph_layout(graph, fonts.title, fonts.legend, fonts.axis);
    const Style& style = styles_->styles[styles_->default_index];

    // The real legend font sets the margin for "100.0".
    ASSERT_NE(fixed_font(display_, fonts.sizes.legend_size, false), nullptr);
    EXPECT_EQ(layout.label_margin, fonts.legend.width("100.0") + 8);
    EXPECT_EQ(image->at(layout.plot_left, layout.plot_top + 30), graph.muted_rgb);
    EXPECT_NE(image->at(layout.plot_left - 1, layout.plot_top + 30), graph.muted_rgb);
    int plot_right = layout.plot_left + layout.plot_width;
    EXPECT_EQ(plot_right, 1000);
    EXPECT_EQ(image->at(plot_right, layout.plot_top + 30), graph.muted_rgb);
    EXPECT_EQ(image->at(layout.plot_left + 100, layout.plot_top + layout.plot_height),
              graph.muted_rgb);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(image->at(layout.plot_left + 100, layout.grid_y[i]), graph.grid_rgb) << i;
    }

    // Both halves of the line, and the step between them at the middle.
    EXPECT_EQ(image->at(layout.plot_left + 200, height_of(layout, 30.0)), green);
    EXPECT_EQ(image->at(plot_right - 100, height_of(layout, 90.0)), green);
    // The strip is 12 columns wide round the middle. The step from 30 to 90 climbs 60 hundredths
    // of the plot's height, which leaves far more than 20 green pixels in it.
    EXPECT_GT(image->count(green, layout.plot_left + layout.plot_width / 2 - 6, layout.plot_top, 12,
                           layout.plot_height),
              20);

    // Each label is sought in the box from its ascent down to its baseline. Glyph shapes depend on
    // the server's font, so a few grey pixels are enough.
    for (const PlacedText& label : layout.tick_labels) {
        int width = fonts.legend.width(label.text);
        EXPECT_GT(image->count(grey, label.x, label.baseline - fonts.legend.ascent, width,
                               fonts.legend.ascent + 1),
                  5)
            << label.text;
    }
    // The labels end 4 pixels left of the plot, so the 3 columns beside it hold no grey.
    EXPECT_EQ(image->count(grey, layout.plot_left - 3, layout.plot_top, 3, layout.plot_height), 0);
    for (const PlacedText* label : {&layout.span_label, &layout.now_label}) {
        int width = fonts.axis.width(label->text);
        EXPECT_GT(image->count(grey, label->x, label->baseline - fonts.axis.ascent, width,
                               fonts.axis.ascent + 1),
                  5)
            << label->text;
    }
    EXPECT_EQ(layout.now_label.x + fonts.axis.width("now"), plot_right);

    ASSERT_EQ(layout.legend.size(), 1u);
    const PlacedLegendLine& entry = layout.legend[0];
    EXPECT_EQ(image->count(green, entry.swatch_x, entry.swatch_y, 18, 4), 18 * 4);
    EXPECT_EQ(image->at(entry.swatch_x + 18, entry.swatch_y + 1), white);
    EXPECT_GT(image->count(style.text_rgb, entry.text_x, entry.baseline - fonts.legend.ascent,
                           fonts.legend.width(entry.line.text), fonts.legend.ascent + 1),
              20);
    EXPECT_GT(image->count(style.text_rgb, graph.x1 + 8, graph.y1, 150, layout.header_height), 10)
        << "no title";

    EXPECT_EQ(image->at(graph.x1, graph.y1 + 100), style.frame_rgb);
    EXPECT_EQ(image->at(graph.x2, graph.y1 + 100), style.frame_rgb);
    // Whatever the draw set on the way, it must leave the GC with a line width of 1 and the
    // frame's pixel.
    XGCValues left = gc_values(display_, gc_);
    EXPECT_EQ(left.line_width, 1);
    EXPECT_EQ(left.foreground, style.frame_pixel);
}

TEST_F(HistoryGraphDrawing, OutOfScaleValuesAreDrawnOutsideThePlotButNotOutsideTheWidget) {
    XHistoryGraph graph = make_graph();
    for (int k = 0; k < 120; ++k) graph.append_sample(k < 80 ? 50.0 : k < 100 ? 110.0 : 120.0);
    draw_whole(graph);
    auto image = capture();
    HistoryGraphLayout layout = layout_of(graph);
    // The scale is fixed, so 110 lies a tenth of the plot's height above its top, in the room the
    // header and legend take. Both assertions guard that premise, which depends on the real fonts.
    int above = height_of(layout, 110.0);
    ASSERT_LT(above, layout.plot_top);
    ASSERT_GT(above, graph.y1);
    EXPECT_EQ(image->at(layout.plot_left + int(90.0 / 119 * layout.plot_width), above), green);
    // 120 lies above the widget: the line ends at its top edge.
    int beyond = height_of(layout, 120.0);
    ASSERT_LT(beyond, graph.y1);
    EXPECT_GT(image->count(green, graph.x1, graph.y1, graph.x2 - graph.x1, 2), 0);
    // The rows from two above the unclipped line down to the one just before y1.
    EXPECT_EQ(image->count(green, graph.x1, beyond - 2, graph.x2 - graph.x1, graph.y1 - beyond + 2),
              0);
}

TEST_F(HistoryGraphDrawing, AHiddenGraphDrawsNothing) {
    XHistoryGraph graph = make_graph();
    // Two samples are enough for a line, so an empty picture can only come from the visible flag.
    graph.append_sample(50.0);
    graph.append_sample(60.0);
    graph.visible = false;
    draw_whole(graph);
    auto image = capture();
    EXPECT_EQ(image->count(white, graph.x1 - 2, graph.y1 - 2, 996, 16 + 320), 996 * (16 + 320));
}

TEST_F(HistoryGraphDrawing, AThemedGraphOnACard) {
    // The theme has to be selected before the graph is made, because the graph takes its grid
    // colour from the theme when it is built.
    use_theme("github-light");
    XHistoryGraph graph = make_graph();
    EXPECT_EQ(graph.grid_rgb, to_rgb(current_theme->border));
    for (int k = 0; k < 120; ++k) graph.append_sample(40.0);
    draw_whole(graph);
    auto image = capture();
    HistoryGraphLayout layout = layout_of(graph);
    const Style& style = styles_->styles[styles_->default_index];

    EXPECT_FALSE(panel_was_card);
    EXPECT_NE(image->at(graph.x1, graph.y1), style.frame_rgb);
    EXPECT_EQ(image->at(layout.plot_left, layout.plot_top + 30), to_rgb(current_theme->muted));
    EXPECT_EQ(image->at(layout.plot_left + 100, layout.grid_y[1]), to_rgb(current_theme->border));
    // The series keeps its own green under a theme; only the graph's furniture takes theme
    // colours.
    EXPECT_EQ(image->at(layout.plot_left + 300, height_of(layout, 40.0)), green);
}
