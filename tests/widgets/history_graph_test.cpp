// The history graph's model and layout, without a server.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/placed_widgets.hpp"
#include "widgets/history_graph_layout.hpp"

namespace {

// The null handles and zeros are enough for the model and layout functions, which need no server.
// Such a graph must not be drawn. The right and bottom edges come out as x + width and y + height.
XHistoryGraph graph_at(int x, int y, int width, int height) {
    return XHistoryGraph(nullptr, 0, 0, nullptr, nullptr, x, y, width, height);
}

// The graph as the dashboard sets it up: one "CPU" series on a fixed 0..100 scale.
XHistoryGraph dashboard_graph() {
    return total_cpu_graph(head_at(history_graph_needs.place));
}

// Default metrics stand for having no font: 8 pixels a character and an ascent of 11. Every
// coordinate expected below can therefore be worked out by hand and is the same on every machine.
HistoryGraphLayout fallback_layout(const XHistoryGraph& graph) {
    return history_graph_layout(graph, TextMetrics{}, TextMetrics{}, TextMetrics{});
}

// The parentheses matter: braces would be read as a list of two elements instead of count copies
// of value.
std::vector<double> repeated(double value, int count) {
    return std::vector<double>(count, value);
}

}  // namespace

TEST(HistoryGraphRecord, ConstructionSetsTheHeadAndDefaults) {
    XHistoryGraph graph = placed_history_graph();
    EXPECT_EQ(graph.kind, "XHistoryGraph");
    EXPECT_EQ(graph.title, "History");
    EXPECT_EQ(graph.style_name, "");
    EXPECT_TRUE(graph.visible);
    // 16 + 992 across and 432 + 320 down: the edges are stored as coordinates, not as a size.
    EXPECT_EQ(graph.x2, 1008);
    EXPECT_EQ(graph.y2, 752);
    EXPECT_EQ(graph.span_seconds, 60);
    EXPECT_EQ(graph.capacity, 120);
    EXPECT_EQ(graph.y_min, 0.0);
    // Both limits are 0, which would be an empty fixed range, but the automatic scale is on and
    // does not look at them.
    EXPECT_EQ(graph.y_max, 0.0);
    EXPECT_TRUE(graph.auto_scale);
    EXPECT_FALSE(graph.use_bg_rgb);
    EXPECT_EQ(graph.bg_rgb, (Rgb{255, 255, 255}));
    EXPECT_EQ(graph.grid_rgb, (Rgb{225, 225, 225}));
    EXPECT_EQ(graph.muted_rgb, (Rgb{150, 150, 150}));
}

TEST(HistoryGraphRecord, StartsWithTheSameSyntheticSeriesOnEveryRun) {
    XHistoryGraph graph = graph_at(0, 0, 400, 300);
    ASSERT_EQ(graph.series.size(), 2u);
    const HistorySeries& cpu = graph.series[0];
    const HistorySeries& memory = graph.series[1];
    EXPECT_EQ(cpu.name, "CPU");
    EXPECT_EQ(cpu.color, (Rgb{0, 170, 70}));
    EXPECT_EQ(memory.name, "MEM");
    EXPECT_EQ(memory.color, (Rgb{0, 100, 200}));
    // Both series start full at the default capacity, so the very first appended sample already
    // pushes one out.
    ASSERT_EQ(cpu.values.size(), 120u);
    ASSERT_EQ(memory.values.size(), 120u);
    // The generator alternates between the two series.
    EXPECT_NEAR(cpu.values.front(), 54.788232, 1e-6);
    EXPECT_NEAR(memory.values.front(), 48.565011, 1e-6);
    EXPECT_NEAR(cpu.values.back(), 72.053546, 1e-6);
    EXPECT_NEAR(memory.values.back(), 26.807996, 1e-6);
    // The end values alone would miss a change in the middle of the generated series; the smallest
    // and largest cover all 120 values.
    SeriesStats cpu_stats = series_stats(cpu);
    SeriesStats memory_stats = series_stats(memory);
    EXPECT_NEAR(cpu_stats.minimum, 17.223004, 1e-6);
    EXPECT_NEAR(cpu_stats.maximum, 92.503368, 1e-6);
    EXPECT_NEAR(memory_stats.minimum, 21.841389, 1e-6);
    EXPECT_NEAR(memory_stats.maximum, 54.099508, 1e-6);
}

TEST(HistoryGraphSeries, OnlyTheFirstSeriesIsFedUpToCapacity) {
    XHistoryGraph graph = graph_at(0, 0, 400, 300);
    // A copy, not a reference, so that the second series can be compared with its state before the
    // append.
    std::vector<double> memory = graph.series[1].values;
    graph.append_sample(12.5);
    EXPECT_EQ(graph.series[0].values.size(), 120u);
    EXPECT_EQ(graph.series[0].values.back(), 12.5);
    EXPECT_EQ(graph.series[1].values, memory);

    graph.clear_series();
    EXPECT_TRUE(graph.series.empty());
    // With no series there is nothing to feed: the sample is dropped, and no series is made for
    // it.
    graph.append_sample(1.0);
    EXPECT_TRUE(graph.series.empty());

    graph.add_series("CPU", Rgb{1, 2, 3});
    graph.add_series("CPU", Rgb{4, 5, 6});  // names need not be unique
    ASSERT_EQ(graph.series.size(), 2u);
    EXPECT_TRUE(graph.series[1].values.empty());
    EXPECT_EQ(graph.series[1].color, (Rgb{4, 5, 6}));
    // 121 samples, 0 to 120, go into room for 120, so the oldest, 0, falls out and 1 becomes the
    // front.
    for (int k = 0; k < 121; ++k) graph.append_sample(k);
    ASSERT_EQ(graph.series[0].values.size(), 120u);
    EXPECT_EQ(graph.series[0].values.front(), 1.0);
    EXPECT_EQ(graph.series[0].values.back(), 120.0);
    EXPECT_TRUE(graph.series[1].values.empty());
    // Appended as given, without clamping.
    graph.append_sample(-5.0);
    graph.append_sample(250.0);
    EXPECT_EQ(graph.series[0].values[118], -5.0);
    EXPECT_EQ(graph.series[0].values[119], 250.0);
}

TEST(HistoryGraphSeries, ASmallerCapacityTakesEffectWhenTrimmed) {
    XHistoryGraph graph = graph_at(0, 0, 400, 300);
    // The newest 50 values, saved beforehand: trimming has to cut from the front, where the oldest
    // values are, and leave these in order.
    std::vector<double> newest(graph.series[1].values.end() - 50, graph.series[1].values.end());
    graph.capacity = 50;
    // Setting the capacity is a plain assignment and cuts nothing by itself. The values go when
    // trim_series runs over all the series, or when the next sample is appended.
    EXPECT_EQ(graph.series[1].values.size(), 120u);
    trim_series(graph);
    EXPECT_EQ(graph.series[0].values.size(), 50u);
    EXPECT_EQ(graph.series[1].values, newest);
    // At capacity 0 even the sample just appended is trimmed away, so the first series ends up
    // empty.
    graph.capacity = 0;
    graph.append_sample(3.0);
    EXPECT_TRUE(graph.series[0].values.empty());
}

TEST(HistoryGraphScale, FixedAndAutomaticScales) {
    // The expected labels run from the top of the scale to the bottom, in quarters of the range
    // with one decimal.
    struct Case {
        const char* name;
        bool auto_scale;
        double y_min, y_max;
        std::vector<double> values;
        double bottom, top;
        std::array<const char*, 5> labels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fixed scale ignores the samples, so 150 does not stretch 0..100, and a range that is empty
    // or reversed becomes one unit above y_min. The automatic scale ignores y_min and y_max,
    // starts at 0 even with -20 among the values, skips NaN and adds a twentieth on top: 80 gives
    // 84. Quarters such as 10.25 and 10.75 are exact in binary, and their ties go to the even
    // digit: 10.2 and 10.8.
    const Case cases[] = {
        {"dashboard", false, 0, 100, {150}, 0, 100, {"100.0", "75.0", "50.0", "25.0", "0.0"}},
        {"empty range", false, 10, 10, {}, 10, 11, {"11.0", "10.8", "10.5", "10.2", "10.0"}},
        {"reversed", false, 5, -5, {}, 5, 6, {"6.0", "5.8", "5.5", "5.2", "5.0"}},
        {"auto at most one",
         true,
         50,
         60,
         {0.5, 1.0, -20},
         0,
         1.05,
         {"1.1", "0.8", "0.5", "0.3", "0.0"}},
        {"auto 80", true, 0, 0, {12, 80, nan}, 0, 84, {"84.0", "63.0", "42.0", "21.0", "0.0"}},
    };
    for (const Case& c : cases) {
        XHistoryGraph graph = graph_at(0, 0, 400, 300);
        // The synthetic series must go first, or their values would count towards the automatic
        // scale.
        graph.clear_series();
        graph.add_series("A", Rgb{});
        for (double v : c.values) graph.append_sample(v);
        // Set after the samples were appended: the scale is worked out when it is asked for, not
        // as values arrive.
        graph.auto_scale = c.auto_scale;
        graph.y_min = c.y_min;
        graph.y_max = c.y_max;
        VerticalScale scale = vertical_scale(graph);
        EXPECT_DOUBLE_EQ(scale.bottom, c.bottom) << c.name;
        EXPECT_DOUBLE_EQ(scale.top, c.top) << c.name;
        EXPECT_DOUBLE_EQ(scale.range, c.top - c.bottom) << c.name;
        std::array<std::string, 5> labels = tick_labels(scale);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(labels[k], c.labels[k]) << c.name << " label " << k;
    }
    XHistoryGraph none = graph_at(0, 0, 400, 300);
    // Without any value the largest counts as 1, and the twentieth on top makes 1.05. The scale
    // thus has a height to divide by even for an empty graph.
    none.clear_series();
    EXPECT_DOUBLE_EQ(vertical_scale(none).top, 1.05);
    // The automatic scale looks at every series, not only the first.
    XHistoryGraph two = graph_at(0, 0, 400, 300);
    // Pushed straight into the vector, because append_sample feeds the first series alone. 200 *
    // 1.05 = 210.
    two.series[1].values.push_back(200.0);
    EXPECT_DOUBLE_EQ(vertical_scale(two).top, 210.0);
}

TEST(HistoryGraphLegend, StatisticsOfASeries) {
    HistorySeries series{"CPU", Rgb{0, 170, 70}, {10, 30, 20}};
    SeriesStats stats = series_stats(series);
    // The current value is the last one, not the largest; the average is 60 / 3.
    EXPECT_EQ(stats.current, 20.0);
    EXPECT_EQ(stats.minimum, 10.0);
    EXPECT_EQ(stats.maximum, 30.0);
    EXPECT_EQ(stats.average, 20.0);

    // A series without values gives zeros throughout, so there is no division by a count of 0 and
    // the legend can still list it.
    SeriesStats empty = series_stats(HistorySeries{"X", Rgb{}, {}});
    EXPECT_EQ(empty.current, 0.0);
    EXPECT_EQ(empty.minimum, 0.0);
    EXPECT_EQ(empty.maximum, 0.0);
    EXPECT_EQ(empty.average, 0.0);
}

TEST(HistoryGraphLegend, ALineSplitsWhenWiderThanTheLegendAndShortensWhatStillIsNot) {
    // Without a font a character takes 8 pixels; the legend is 40 pixels
    // narrower than the graph, and 20 wide at least.
    const std::string full = "CPU  cur 20.0  min 10.0  max 30.0  avg 20.0";  // 344
    struct Case {
        int width;
        std::vector<std::string> lines;
    };
    // The order in which a line gives way: first it splits after the current value, then the
    // second line loses its average, then its maximum, then goes altogether with the name, and at
    // last nothing is left. Each pair of widths around a limit differs by one pixel: 384 leaves
    // 344, just enough for the full text, and 383 leaves 343.
    const Case cases[] = {
        {1000, {full}},
        {384, {full}},
        {383, {"CPU  cur 20.0", "min 10.0  max 30.0  avg 20.0"}},  // 104 and 224
        {263, {"CPU  cur 20.0", "min 10.0  max 30.0"}},            // 144 in 223
        {144, {"CPU  cur 20.0", "min 10.0"}},                      // 104 and 64 in 104
        // The spread goes before the name, though "min 10.0" would fit.
        {143, {"cur 20.0"}},
        {104, {"cur 20.0"}},  // 64 in 64
        {103, {}},
        {10, {}},
    };
    for (const Case& c : cases) {
        XHistoryGraph graph = graph_at(0, 0, c.width, 300);
        graph.clear_series();
        graph.add_series("CPU", Rgb{0, 170, 70});
        for (double v : {10.0, 30.0, 20.0}) graph.append_sample(v);
        const std::vector<LegendLine> lines = legend_lines(graph, TextMetrics{});
        // Stops the case here when the counts differ, as the loop below reads c.lines at the same
        // indexes.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.width;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]) << c.width;
            EXPECT_EQ(lines[i].swatch, i == 0) << c.width;  // one swatch a series
            EXPECT_EQ(lines[i].color, (Rgb{0, 170, 70}));
        }
    }
}

TEST(HistoryGraphLegend, IsMeasuredWithTheLegendFont) {
    XHistoryGraph graph = graph_at(0, 0, 100, 300);  // 60 pixels for the legend
    graph.clear_series();
    graph.add_series("MEM", Rgb{0, 100, 200});
    std::string measured;
    // Claims 60 pixels for any text, exactly the room there is, so a text as wide as the legend
    // still fits. At the fallback's 8 pixels a character these 39 would take 312 and be split,
    // which shows that the given font is the one asked.
    TextMetrics narrow{11, 2, [&measured](std::string_view text) {
                           measured = text;
                           return 60;
                       }};
    std::vector<LegendLine> lines = legend_lines(graph, narrow);
    EXPECT_EQ(measured, "MEM  cur 0.0  min 0.0  max 0.0  avg 0.0");
    ASSERT_EQ(lines.size(), 1u);
    // Texts over 20 characters come out one pixel too wide. The full line splits, the 25
    // characters from "min" to "avg" still do not fit, and without the average 16 are left, which
    // do: two lines.
    TextMetrics wide{11, 2, [](std::string_view text) { return text.size() > 20 ? 61 : 60; }};
    EXPECT_EQ(legend_lines(graph, wide).size(), 2u);
}

TEST(HistoryGraphLayout, TheDashboardRectangleWithoutFonts) {
    XHistoryGraph graph = dashboard_graph();
    HistoryGraphGeometry sizes = history_graph_geometry(graph);
    EXPECT_EQ(sizes.title_size, 11);
    EXPECT_EQ(sizes.legend_size, 11);
    EXPECT_EQ(sizes.axis_size, 11);

    HistoryGraphLayout layout = fallback_layout(graph);
    EXPECT_EQ(layout.header_height, 19);
    EXPECT_EQ(layout.line_height, 19);
    EXPECT_EQ(layout.label_margin, 48);  // "100.0" at 8 pixels a character, plus 8
    EXPECT_EQ(layout.plot_left, 16 + 48);
    // 432 + 19 for the header + 19 for one legend line + 4. The plot's bottom is 16 pixels above
    // the widget's, at 736, which leaves 736 - 474 = 262.
    EXPECT_EQ(layout.plot_top, 474);
    EXPECT_EQ(layout.plot_height, 262);
    EXPECT_EQ(layout.plot_left + layout.plot_width, 1000);
    // A quarter of 262 is 65.5. Each line is worked out from the top and cut, giving 65, 131 and
    // 196, so the cut fractions do not add up from line to line.
    EXPECT_EQ(layout.grid_y, (std::array<int, 5>{474, 474 + 65, 474 + 131, 474 + 196, 736}));

    EXPECT_EQ(layout.title.x, 24);
    EXPECT_EQ(layout.title.baseline, 432 + 11 + 4);
    const char* labels[] = {"100.0", "75.0", "50.0", "25.0", "0.0"};
    // The top label hangs below its line and the bottom one sits above it, so neither leaves the
    // plot's height; those between are moved 5 pixels down to be centred on their lines.
    const int baselines[] = {474 + 11, 539 + 5, 605 + 5, 670 + 5, 736 - 2};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(layout.tick_labels[k].text, labels[k]);
        EXPECT_EQ(layout.tick_labels[k].baseline, baselines[k]) << k;
        // Right-aligned 4 pixels left of the plot.
        int width = 8 * int(layout.tick_labels[k].text.size());
        EXPECT_EQ(layout.tick_labels[k].x + width, layout.plot_left - 4) << k;
    }
    EXPECT_EQ(layout.span_label.text, "-60s");
    EXPECT_EQ(layout.span_label.x, layout.plot_left);
    EXPECT_EQ(layout.span_label.baseline, 749);
    EXPECT_EQ(layout.now_label.text, "now");
    EXPECT_EQ(layout.now_label.x, 1000 - 24);
    EXPECT_EQ(layout.now_label.baseline, 749);

    ASSERT_EQ(layout.legend.size(), 1u);
    const PlacedLegendLine& entry = layout.legend[0];
    EXPECT_EQ(entry.line.text, "CPU  cur 0.0  min 0.0  max 0.0  avg 0.0");
    EXPECT_EQ(entry.baseline, 432 + 19 + 11 + 4);
    EXPECT_EQ(entry.swatch_x, 24);
    EXPECT_EQ(entry.swatch_y, entry.baseline + 2 - 11);
    // 24 + the swatch's 18 pixels + a gap of 6.
    EXPECT_EQ(entry.text_x, 48);
}

// Each unit from the span that rounds to two of it, in tenths below ten
// of it and whole ones from ten, halves rounded up; just short of two of a
// unit, the span stays in the one below.
TEST(HistoryGraphLayout, TheSpanLabelInTheLargestUnitItHoldsTwoOf) {
    struct Case {
        int32_t seconds;
        const char* label;
    };
    // The limit is 1.95 of a unit, which rounds to 2.0: 116 s is 1.93 minutes and stays in
    // seconds, while 117 s is exactly 1.95 and becomes "-2m". In the same way 7019 s is 117
    // minutes and 7020 s two hours. Near ten, 597 s is 9.95 minutes, which rounds to 10.0 and
    // drops its decimal. Negative spans count as 0.
    const Case cases[] = {
        {60, "-60s"},     {6, "-6s"},      {1, "-1s"},      {0, "-0s"},
        {-5, "-0s"},      {12, "-12s"},    {90, "-90s"},    {116, "-116s"},
        {117, "-2m"},     {120, "-2m"},    {150, "-2.5m"},  {183, "-3.1m"},
        {240, "-4m"},     {591, "-9.9m"},  {597, "-10m"},   {630, "-11m"},
        {1800, "-30m"},   {3600, "-60m"},  {5400, "-90m"},  {7019, "-117m"},
        {7020, "-2h"},    {7200, "-2h"},   {9000, "-2.5h"}, {86400, "-24h"},
        {168479, "-47h"}, {168480, "-2d"}, {432000, "-5d"}, {2147483647, "-24855d"},
    };
    for (const Case& c : cases) EXPECT_EQ(span_label(c.seconds), c.label) << c.seconds;
}

// The time axis names the record's span at the plot's left, where the
// default span's label stood.
TEST(HistoryGraphLayout, TheSpanLabelNamesTheRecordsSpan) {
    XHistoryGraph graph = placed_history_graph();
    // Changed after construction: the label is made from the record each time the graph is laid
    // out.
    graph.span_seconds = 240;
    const HistoryGraphLayout layout = fallback_layout(graph);
    EXPECT_EQ(layout.span_label.text, "-4m");
    EXPECT_EQ(layout.span_label.x, layout.plot_left);
    EXPECT_EQ(layout.span_label.baseline, layout.now_label.baseline);
}

TEST(HistoryGraphLayout, LegendLinesPushThePlotDown) {
    XHistoryGraph graph = graph_at(16, 432, 300, 320);  // too narrow for one-line entries
    HistoryGraphLayout layout = fallback_layout(graph);
    // The width of 300 leaves 260 pixels for the legend. A full entry takes more than that, so
    // both series split in two, and only the first line of each carries the swatch.
    ASSERT_EQ(layout.legend.size(), 4u);
    EXPECT_TRUE(layout.legend[0].line.swatch);
    EXPECT_FALSE(layout.legend[1].line.swatch);
    EXPECT_TRUE(layout.legend[2].line.swatch);
    EXPECT_EQ(layout.legend[2].line.color, (Rgb{0, 100, 200}));
    EXPECT_EQ(layout.plot_top, 432 + 19 + 4 * 19 + 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(layout.legend[i].baseline, layout.legend[i - 1].baseline + 19);
    }

    // A legend taller than the widget pushes the plot out, but never collapses it.
    for (int i = 0; i < 20; ++i) graph.add_series("S", Rgb{});
    HistoryGraphLayout tall = fallback_layout(graph);
    // Each of the 20 new entries also splits, making 44 lines of 19 pixels. The plot's top is then
    // far below its bottom, and the negative height is raised to 10.
    EXPECT_GT(tall.plot_top, graph.y2);
    EXPECT_EQ(tall.plot_height, 10);
}

TEST(HistoryGraphLayout, TinyGraphsKeepTheirMinimumPlot) {
    XHistoryGraph graph = graph_at(0, 0, 20, 20);
    graph.clear_series();
    HistoryGraphLayout layout = fallback_layout(graph);
    // The header alone takes 19 of the 20 rows and the labels' margin more than the width, so both
    // sizes would be negative. The minimum of 10 keeps them usable.
    EXPECT_EQ(layout.plot_width, 10);
    EXPECT_EQ(layout.plot_height, 10);
}

TEST(HistoryGraphLines, ValuesArePlacedOnTheScale) {
    XHistoryGraph graph = dashboard_graph();
    std::vector<double>& values = graph.series[0].values;
    values = repeated(50.0, 120);
    values[0] = 100.0;
    values[1] = 0.0;
    values[2] = 150.0;
    values[3] = -10.0;
    HistoryGraphLayout layout = fallback_layout(graph);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::vector<XPoint>& points = layout.lines[0].points;
    ASSERT_EQ(points.size(), 120u);
    EXPECT_EQ(layout.lines[0].color, (Rgb{0, 170, 70}));
    EXPECT_EQ(points[0].x, layout.plot_left);
    EXPECT_EQ(points[0].y, layout.grid_y[0]);
    EXPECT_EQ(points[1].y, layout.grid_y[4]);
    // The step is the plot's width over capacity - 1, so 120 values span it exactly. For the
    // second one 936 / 119 is 7.87, cut to 7.
    EXPECT_EQ(points[1].x, layout.plot_left + int(1.0 / 119 * layout.plot_width));
    // 150 on 0..100 is 393 pixels above the bottom at 736, which is row 343. Points are not
    // clamped to the plot, and the fraction is cut towards zero below it too: -26.2 becomes 26
    // pixels down.
    EXPECT_EQ(points[2].y, layout.plot_top - 131);  // above the plot
    EXPECT_EQ(points[3].y, layout.grid_y[4] + 26);  // below it
    EXPECT_EQ(points[60].y, layout.plot_top + 131);
    EXPECT_EQ(points[119].x, layout.plot_left + layout.plot_width);

    // A half-filled history grows from the left at the same spacing and is not stretched: the last
    // of 60 values stands at 59 / 119 of the width.
    values.resize(60);
    layout = fallback_layout(graph);
    ASSERT_EQ(layout.lines[0].points.size(), 60u);
    EXPECT_EQ(layout.lines[0].points.back().x,
              layout.plot_left + int(59.0 / 119 * layout.plot_width));
}

TEST(HistoryGraphLines, AFixedScaleFromTenToEleven) {
    XHistoryGraph graph = dashboard_graph();
    // Equal limits become a range of one unit, so 10.5 lies on the middle grid line.
    graph.y_min = graph.y_max = 10.0;
    graph.series[0].values = {10.0, 11.0, 10.5};
    HistoryGraphLayout layout = fallback_layout(graph);
    const std::vector<XPoint>& points = layout.lines[0].points;
    EXPECT_EQ(points[0].y, layout.grid_y[4]);
    EXPECT_EQ(points[1].y, layout.grid_y[0]);
    EXPECT_EQ(points[2].y, layout.grid_y[2]);
    EXPECT_EQ(layout.tick_labels[0].text, "11.0");
    EXPECT_EQ(layout.tick_labels[4].text, "10.0");
}

TEST(HistoryGraphLines, SeriesBelowTwoValuesAreListedButNotDrawn) {
    XHistoryGraph graph = dashboard_graph();
    graph.series[0].values = {42.0};
    graph.add_series("EMPTY", Rgb{1, 1, 1});
    graph.add_series("TWO", Rgb{2, 2, 2});
    graph.series[2].values = {1.0, 2.0};
    HistoryGraphLayout layout = fallback_layout(graph);
    // A line needs two points, so series with fewer get no entry here. An index into lines is
    // therefore not an index into series, while the legend keeps one for each.
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].color, (Rgb{2, 2, 2}));
    ASSERT_EQ(layout.legend.size(), 3u);
    EXPECT_EQ(layout.legend[0].line.text, "CPU  cur 42.0  min 42.0  max 42.0  avg 42.0");
    EXPECT_EQ(layout.legend[1].line.text, "EMPTY  cur 0.0  min 0.0  max 0.0  avg 0.0");
}

TEST(HistoryGraphLines, UnplottableValuesStayWithinXCoordinates) {
    XHistoryGraph graph = dashboard_graph();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    graph.series[0].values = {1e300, nan, -1e300, 50.0};
    HistoryGraphLayout layout = fallback_layout(graph);
    const std::vector<XPoint>& points = layout.lines[0].points;
    ASSERT_EQ(points.size(), 3u);  // the NaN has no height and is left out
    // XPoint holds 16-bit coordinates, so heights are limited to -32768..32767 before they are
    // stored. Rows grow downwards, which is why the huge positive value gets the negative limit.
    EXPECT_EQ(points[0].y, -32768);
    EXPECT_EQ(points[1].y, 32767);
    // The third point is the fourth value: the NaN is skipped but keeps its place in time, so the
    // points after it do not move left.
    EXPECT_EQ(points[2].x, layout.plot_left + int(3.0 / 119 * layout.plot_width));

    graph.capacity = 1;  // no division by zero: positions step by the whole plot width
    graph.series[0].values = {20.0, 30.0};
    layout = fallback_layout(graph);
    EXPECT_EQ(layout.lines[0].points[0].x, layout.plot_left);
    EXPECT_EQ(layout.lines[0].points[1].x, layout.plot_left + layout.plot_width);
}

// A longer title shows where it fits at the title's size; the title keeps
// its font, so the graph below it stays where it is.
TEST(HistoryGraphLayout, TheFirstLongerTitleThatFitsIsShown) {
    XHistoryGraph graph = placed_history_graph();
    graph.title = "Total";
    // 992 - 16 leaves 976 pixels, or 122 characters of 8. One character more is too wide.
    const int room = graph.x2 - graph.x1 - 16;
    const std::string fits(static_cast<size_t>(room / 8), 'a');
    const std::string too_long = fits + "a";
    // The order decides, not the length: the first entry is too wide, the second fits and is
    // taken, and the third is not reached.
    graph.longer_titles = {too_long, fits, "Total and more"};
    const TextMetrics font;
    EXPECT_EQ(history_graph_layout(graph, font, font, font).title.text, fits);
    // When no longer title fits, the plain title stays.
    graph.longer_titles = {too_long};
    EXPECT_EQ(history_graph_layout(graph, font, font, font).title.text, "Total");
    graph.longer_titles = {too_long, "Total and more"};
    const HistoryGraphLayout shown = history_graph_layout(graph, font, font, font);
    graph.longer_titles.clear();
    EXPECT_EQ(shown.plot_top, history_graph_layout(graph, font, font, font).plot_top);
}
