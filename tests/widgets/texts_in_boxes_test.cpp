// Every widget's texts inside its box and clear of each other, in windows
// of many sizes and scales, measured with the fonts the server really has.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/shared_server.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/usage_bar_layout.hpp"

namespace {

// The checks hand this same function to the fitting code and use it through font_of to measure the
// result, so sizes are chosen and judged with the same fonts.
const XFontStruct* server_font(int size, bool bold) {
    return fixed_font(shared_display(), size, bold);
}

// A font of a size a fitted geometry gave, or none for a text left out.
const XFontStruct* font_of(int size, bool bold) {
    // A null font is how a left-out text travels through the checks: Texts::add skips it.
    return size > 0 ? server_font(size, bold) : nullptr;
}

// The box is half open, which lets the tests below use plain comparisons without adding or
// subtracting one. The text is kept for the failure messages.
struct Ink {
    std::string text;
    int left, top, right, bottom;  // right and bottom one past the ink
};

// The texts of one widget, as they are drawn: a text whose font is left
// out is not drawn and takes no box.
class Texts {
  public:
    // Turns a drawing position into a box: x is the left edge, and the rows run from the ascent
    // above the baseline to the descent below it. With ascent 10, descent 3 and baseline 20 the
    // box is 10..23, its last row 22. The overhang widens the right side only.
    void add(const XFontStruct* font, int x, int baseline, const std::string& text) {
        if (font == nullptr || text.empty()) return;
        const TextMetrics metrics = text_metrics(font);
        inks_.push_back(Ink{text, x, baseline - metrics.ascent,
                            x + metrics.width(text) + metrics.overhang,
                            baseline + metrics.descent});
    }

    // Every text inside the box (left, top, right, bottom, right and bottom
    // one past it) and none meeting another.
    void expect_inside_and_disjoint(int left, int top, int right, int bottom) const {
        // Checks containment for each text and then each pair once, since j starts after i. The
        // expectations do not stop the loop, so one run reports all the clashes of a widget.
        for (size_t i = 0; i < inks_.size(); ++i) {
            const Ink& a = inks_[i];
            EXPECT_TRUE(a.left >= left && a.top >= top && a.right <= right && a.bottom <= bottom)
                << '"' << a.text << "\" at " << a.left << ".." << a.right << " x " << a.top << ".."
                << a.bottom << " leaves " << left << ".." << right << " x " << top << ".."
                << bottom;
            for (size_t j = i + 1; j < inks_.size(); ++j) {
                const Ink& b = inks_[j];
                // Two boxes meet only if they overlap both across and down. The comparisons are
                // strict because the ends are exclusive: a text ending at 50 and one starting at
                // 50 touch without meeting.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                             b.top < a.bottom)
                    << '"' << a.text << "\" meets \"" << b.text << '"';
            }
        }
    }

    bool empty() const { return inks_.empty(); }
    const std::vector<Ink>& inks() const { return inks_; }

  private:
    std::vector<Ink> inks_;
};

// Changes the scale but not the corners, as the places passed to the checks were already laid out
// for that scale.
template <typename Widget>
Widget at_scale(Widget widget, double scale) {
    widget.scale = scale;
    return widget;
}

// Uses long texts on purpose: four-digit cores and an uptime of 999 days and nearly an hour. The
// load is the part that varies between calls.
void check_badge(const WidgetRect& rect, double scale, double load) {
    XLoadBadge badge = placed_badge();
    // Assigns only the WidgetHead part, so the badge moves to the new place and keeps its other
    // fields. The scale belongs to that part and is overwritten here, which is why at_scale has to
    // come afterwards.
    static_cast<WidgetHead&>(badge) = head_at(rect);
    badge = at_scale(badge, scale);
    badge.title = "Load avg";
    badge.load1 = load;
    badge.load5 = load / 2;
    badge.load15 = load;
    badge.cores = 1024;
    badge.uptime_seconds = 999 * 86400 + 3599;
    // The order used by the checks: fit the sizes, get the fonts of those sizes, then lay out with
    // the metrics of those fonts.
    const LoadBadgeGeometry sizes = fitted_load_badge_geometry(badge, server_font);
    const XFontStruct* title = font_of(sizes.title_size, true);
    const XFontStruct* value = font_of(sizes.value_size, true);
    const XFontStruct* label = font_of(sizes.label_size, false);
    const LoadBadgeLayout layout =
        load_badge_layout(badge, text_metrics(title), text_metrics(value), text_metrics(label));
    Texts texts;
    texts.add(title, layout.title_x, layout.title_baseline, badge.title);
    texts.add(label, layout.cores_x, layout.title_baseline, layout.cores);
    for (size_t i = 0; i < 3; ++i) {
        texts.add(value, layout.value_x[i], layout.value_baseline, layout.values[i]);
        // The labels under the figures go with the figures. The label font may still be there for
        // the cores and the uptime when the value font is left out, so it cannot decide this
        // alone.
        if (value != nullptr)
            texts.add(label, layout.label_x[i], layout.label_baseline, badge_labels[i]);
    }
    texts.add(label, layout.uptime_x, layout.uptime_baseline, layout.uptime);
    SCOPED_TRACE("badge with a load of " + std::to_string(load));
    // A load of 12.36 takes five characters and has to be shown. 999.99 takes six, and there the
    // figures may be left out.
    if (load < 100.0) {
        EXPECT_NE(value, nullptr) << "figures of five characters fit";
    }
    // Right of the level strip, inside the panel.
    texts.expect_inside_and_disjoint(layout.level_strip.x2 + 1, badge.y1 + 1, badge.x2, badge.y2);
}

void check_bar(const WidgetRect& rect, double scale) {
    XUsageBar bar = placed_bar(100);
    static_cast<WidgetHead&>(bar) = head_at(rect);
    bar = at_scale(bar, scale);
    bar.title = "Total CPU";
    bar.value = 100;
    // One size serves both the title and the percentage, and 0 means that both are left out. The
    // layout is then given the metrics made for left-out text.
    const int size = fitted_usage_bar_font_size(bar, server_font);
    const XFontStruct* font = font_of(size, true);
    const UsageBarLayout layout =
        usage_bar_layout(bar, size == 0 ? left_out_text_metrics() : text_metrics(font));
    Texts texts;
    texts.add(font, layout.title_x, layout.text_baseline, bar.title);
    texts.add(font, layout.percent_x, layout.text_baseline, layout.percent);
    SCOPED_TRACE("bar");
    texts.expect_inside_and_disjoint(bar.x1, bar.y1, bar.x2, bar.y2);
    // Clear of the track, which keeps a quarter of the width.
    if (font != nullptr) {
        // Both comparisons are strict, so at least one free pixel is required before the
        // percentage: a track at 100 of width 200 covers 100..299, and the percentage may start at
        // 301 at the earliest.
        const TextMetrics metrics = text_metrics(font);
        EXPECT_LT(layout.title_x + metrics.width(bar.title), layout.track.x);
        EXPECT_GT(layout.percent_x, layout.track.x + layout.track.width);
    }
    // Holds with or without texts, so it stands outside the condition above. The division drops
    // the remainder: a bar 322 wide needs a track of at least 80.
    EXPECT_GE(layout.track.width, (bar.x2 - bar.x1) / 4);
}

void check_gauge(const WidgetRect& rect, double scale) {
    XArcGauge gauge = placed_gauge(100);
    static_cast<WidgetHead&>(gauge) = head_at(rect);
    gauge = at_scale(gauge, scale);
    gauge.title = "CPU";
    gauge.value = 100;
    const ArcGaugeGeometry sizes = fitted_arc_gauge_geometry(gauge, server_font);
    const XFontStruct* title = font_of(sizes.title_size, true);
    const XFontStruct* value = font_of(sizes.value_size, true);
    // One font for the end marks and the caption, so its metrics are passed to the layout twice.
    const XFontStruct* scale_font = font_of(sizes.scale_size, false);
    const ArcGaugeLayout layout =
        arc_gauge_layout(gauge, text_metrics(title), text_metrics(value), text_metrics(scale_font),
                         text_metrics(scale_font));
    const ArcGaugeGeometry& g = layout.geometry;
    Texts texts;
    texts.add(title, layout.title_x, layout.title_baseline, gauge.title);
    texts.add(scale_font, layout.zero_x, layout.scale_baseline, "0");
    texts.add(scale_font, layout.hundred_x, layout.scale_baseline, "100");
    if (layout.caption_shown)
        texts.add(scale_font, layout.caption_x, layout.caption_baseline, gauge.caption);
    texts.add(value, layout.percent_x, layout.percent_baseline, layout.percent);
    SCOPED_TRACE("gauge");
    texts.expect_inside_and_disjoint(gauge.x1, gauge.y1, gauge.x2, gauge.y2);
    // The percentage inside the band: each corner of its box within the
    // band's inner edge and above the arc's ends; the main figure stays
    // while any other text is shown.
    Texts percent;
    // A second collection holding just the percentage, so that its box can be read back as the
    // first ink.
    percent.add(value, layout.percent_x, layout.percent_baseline, layout.percent);
    // Without a percentage there is no box to test, so the check ends here, after making sure the
    // title and scale sizes are 0 too.
    if (sizes.value_size == 0) {
        EXPECT_EQ(sizes.title_size + sizes.scale_size, 0) << "texts without the percentage";
        return;
    }
    // Reading the front of an empty vector is undefined, so this has to be an assertion that
    // leaves the function, not an expectation.
    ASSERT_FALSE(percent.empty());
    const Ink& ink = percent.inks().front();
    // The inner edge lies 7 scaled pixels inside the radius: a radius of 100 at scale 2 leaves 86.
    // Squares are compared, so no root is rounded: a corner 50 across and 60 up gives 6100 against
    // 7396 and fits, while 50 and 70 give 7400 and do not.
    const long inner = g.radius - scaled(gauge, 7);
    for (long x : {ink.left, ink.right})
        for (long y : {ink.top, ink.bottom}) {
            const long dx = x - g.cx, dy = y - g.cy;
            EXPECT_LE(dx * dx + dy * dy, inner * inner)
                << "the percentage's corner " << x << "," << y << " meets the band";
        }
    EXPECT_LE(ink.bottom, g.cy);
}

void check_graph(const WidgetRect& rect, double scale) {
    XHistoryGraph graph = at_scale(total_cpu_graph(head_at(rect)), scale);
    graph.title = "Total CPU history";
    const HistoryGraphGeometry sizes = fitted_history_graph_geometry(graph, server_font);
    const XFontStruct* title = font_of(sizes.title_size, true);
    const XFontStruct* legend = font_of(sizes.legend_size, false);
    const XFontStruct* axis = font_of(sizes.axis_size, false);
    Texts texts;
    // The texts measured below are taken from the layout, not from the graph, so the check covers
    // the wording that was really placed.
    const HistoryGraphLayout layout =
        history_graph_layout(graph, text_metrics(title), text_metrics(legend), text_metrics(axis));
    texts.add(title, layout.title.x, layout.title.baseline, layout.title.text);
    for (const PlacedLegendLine& line : layout.legend)
        texts.add(legend, line.text_x, line.baseline, line.line.text);
    // Tick labels are measured with the legend font; the axis font is for the span and now labels
    // only.
    for (const PlacedText& tick : layout.tick_labels)
        texts.add(legend, tick.x, tick.baseline, tick.text);
    texts.add(axis, layout.span_label.x, layout.span_label.baseline, layout.span_label.text);
    texts.add(axis, layout.now_label.x, layout.now_label.baseline, layout.now_label.text);
    SCOPED_TRACE("graph");
    texts.expect_inside_and_disjoint(graph.x1, graph.y1, graph.x2, graph.y2);
}

void check_grid_title(const WidgetRect& rect, double scale, int cores) {
    XCoreGrid grid = at_scale(make_core_grid(head_at(rect)), scale);
    grid.set_core_count(cores);
    // Every core at 100, after the count is set, so the loop covers the values for this many
    // cores.
    for (double& value : grid.core_value) value = 100.0;
    const CoreGridGeometry geometry = fitted_core_grid_geometry(grid, server_font);
    // The fit returns the wording along with its size, so line.text is what has to be measured.
    const TitleLine line = fitted_title_line(grid, geometry, server_font);
    const XFontStruct* title = font_of(line.size, true);
    // Takes the fitted geometry as given. The second metrics are plain defaults, because only the
    // title is checked here.
    const CoreGridLayout layout =
        core_grid_layout(grid, geometry, text_metrics(title), TextMetrics{});
    Texts texts;
    texts.add(title, layout.title_x, layout.title_baseline, line.text);
    SCOPED_TRACE("grid with " + std::to_string(cores) + " cores");
    // A grid title must be shown in each case. Without this line a left-out title would pass, as
    // an empty collection has nothing to leave the box or meet.
    EXPECT_FALSE(texts.empty());
    // Above the cells.
    texts.expect_inside_and_disjoint(grid.x1, grid.y1, grid.x2,
                                     grid.y1 + geometry.header_height + scaled(grid, 4));
}

}  // namespace

TEST(TextsInBoxes, EveryWidgetsTextsFitInEveryWindow) {
    struct Case {
        WindowSize window;
        double scale;
    };
    // Besides ordinary windows there are a tall one, a flat one and the smallest allowed at each
    // scale, where space is tightest. The last two are the 1024 x 768 window enlarged by 2 and by
    // 1.5.
    const Case cases[] = {{{1024, 768}, 1.0},
                          {{512, 600}, 1.0},
                          {{512, 1500}, 1.0},
                          {{2000, 400}, 1.0},
                          {{1920, 1080}, 1.0},
                          {smallest_layout_size(1.0), 1.0},
                          {smallest_layout_size(1.5), 1.5},
                          {smallest_layout_size(2.0), 2.0},
                          {{2048, 1536}, 2.0},
                          {{1536, 1152}, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + " x " + std::to_string(c.window.height) +
                     " at scale " + std::to_string(c.scale));
        // The places depend on the scale as well as the window, so the same scale must go to the
        // layout and to each check.
        const FivePlaces places = five_widget_layout(c.window, c.scale);
        for (double load : {0.0, 12.36, 999.99}) check_badge(places.load_badge, c.scale, load);
        check_bar(places.usage_bar, c.scale);
        check_gauge(places.arc_gauge, c.scale);
        check_graph(places.history_graph, c.scale);
        // From one to four digits in the core count, so the title is fitted at different lengths.
        for (int cores : {8, 100, 256, 1024}) check_grid_title(places.core_grid, c.scale, cores);
    }
}

// Where today's sizes fit, they are kept: the default window's fonts.
TEST(TextsInBoxes, TheDefaultWindowKeepsItsFontSizes) {
    XLoadBadge badge = placed_badge();
    // A small core count keeps the cores text short; check_badge covers the long one.
    badge.cores = 8;
    EXPECT_EQ(fitted_load_badge_geometry(badge, server_font), load_badge_geometry(badge));
    XUsageBar bar = placed_bar(100);
    EXPECT_EQ(fitted_usage_bar_font_size(bar, server_font), usage_bar_geometry(bar).font_size);
    const XArcGauge gauge = placed_gauge(100);
    // Only the three font sizes are compared for the gauge, whereas the badge above must match in
    // its whole geometry.
    const ArcGaugeGeometry asked = arc_gauge_geometry(gauge);
    const ArcGaugeGeometry fitted = fitted_arc_gauge_geometry(gauge, server_font);
    EXPECT_EQ(fitted.title_size, asked.title_size);
    EXPECT_EQ(fitted.value_size, asked.value_size);
    EXPECT_EQ(fitted.scale_size, asked.scale_size);
    XHistoryGraph graph = placed_history_graph();
    graph.title = "Total CPU history";
    EXPECT_EQ(fitted_history_graph_geometry(graph, server_font).title_size,
              history_graph_geometry(graph).title_size);
}
