// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <optional>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "tests/support/placed_widgets.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/time_by_kind.hpp"

namespace {

// The count passes through core_grid_size first, as a processor count does at start-up, so 0 or
// less would give eight cells here too.
XCoreGrid dashboard_grid(int cores) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(core_grid_size(cores));
    return grid;
}

// A graph set up for the default tick but not yet fed: its one series, the total, is still empty.
XHistoryGraph dashboard_graph() {
    XHistoryGraph graph = placed_history_graph();
    show_total_cpu(graph, TickInterval{});
    return graph;
}

// The mean is that of the four usages: (20 + 40 + 60 + 80) / 4 = 50. The usages all differ, so a
// value that lands in the wrong cell is noticed.
const CpuSample four_cores{{20.0, 40.0, 60.0, 80.0}, 50.0};

}  // namespace

TEST(CpuFeed, TheGridHasACellPerOnlineProcessorOrEight) {
    struct Case {
        long online;
        int cells;
    };
    // Zero and negative counts name no usable number of processors and fall back to eight cells.
    const Case cases[] = {{1, 1}, {4, 4}, {64, 64}, {0, 8}, {-1, 8}};
    for (const Case& c : cases) EXPECT_EQ(core_grid_size(c.online), c.cells) << c.online;
}

TEST(CpuFeed, TheGraphShowsOnlyTheTotalOnAFixedScale) {
    XHistoryGraph graph = dashboard_graph();
    EXPECT_EQ(graph.title, "Total CPU history");
    ASSERT_EQ(graph.series.size(), 1u);
    EXPECT_EQ(graph.series[0].name, "CPU");
    EXPECT_EQ(graph.series[0].color, (Rgb{0, 170, 70}));
    EXPECT_TRUE(graph.series[0].values.empty());
    EXPECT_EQ(graph.span_seconds, 60);
    EXPECT_EQ(graph.capacity, 120);
    EXPECT_FALSE(graph.auto_scale);
    // The series holds no values yet, so this range of 0 to 100 cannot have come from the data.
    VerticalScale scale = vertical_scale(graph);
    EXPECT_EQ(scale.bottom, 0.0);
    EXPECT_EQ(scale.top, 100.0);
}

// The graph's 120 samples span 120 ticks, each the quiet the tick waits,
// to the nearest second with halves rounded up.
TEST(CpuFeed, TheGraphSpansItsSamplesAtTheTick) {
    struct Case {
        const char* update;
        int32_t span;
    };
    // The span is 120 times the tick: 0.1125 gives 13.5 and rounds up to 14, 0.123456 gives about
    // 14.8 and so 15, and 3600 gives 432000, which needs more than 16 bits.
    const Case cases[] = {{"0.5", 60},      {"0.1", 12}, {"0.25", 30}, {"0.1125", 14},
                          {"0.123456", 15}, {"2", 240},  {"60", 7200}, {"3600", 432000}};
    for (const Case& c : cases) {
        // The result is empty for text that is not accepted, hence the assertion before it is
        // dereferenced.
        const std::optional<TickInterval> tick = tick_interval_from(c.update);
        ASSERT_TRUE(tick) << c.update;
        XHistoryGraph graph = placed_history_graph();
        show_total_cpu(graph, *tick);
        EXPECT_EQ(graph.capacity, 120);
        EXPECT_EQ(graph.span_seconds, c.span) << c.update;
    }
}

TEST(CpuFeed, TheSetUpShowsTheTotalAt63UntilTheFirstSample) {
    XUsageBar bar = make_usage_bar(head_at(usage_bar_needs.place));
    XCoreGrid grid = placed_core_grid();
    XArcGauge gauge = make_arc_gauge(head_at(arc_gauge_needs.place));
    XHistoryGraph graph = placed_history_graph();
    set_up_cpu_widgets(bar, grid, gauge, graph, 3, TickInterval{});
    EXPECT_EQ(bar.title, "Total CPU");
    EXPECT_EQ(bar.value, 63.0);
    EXPECT_EQ(gauge.title, "CPU");
    EXPECT_EQ(gauge.value, 63.0);
    EXPECT_EQ(grid.core_count, 3);
    EXPECT_EQ(grid.core_history.size(), 3u);
    EXPECT_EQ(graph.title, "Total CPU history");
    ASSERT_EQ(graph.series.size(), 1u);

    // Set up again on the same widgets, with a processor count of zero: the grid goes from three
    // cells to the fallback of eight.
    set_up_cpu_widgets(bar, grid, gauge, graph, 0, TickInterval{});
    EXPECT_EQ(grid.core_count, 8);
}

// With true as its last argument feed repeats the one sample over the whole history, 60 values per
// core and 120 in the graph, so that the lines have their full length from the first frame.
TEST(CpuFeed, ThePrimingSampleFillsEveryHistory) {
    XCoreGrid grid = dashboard_grid(4);
    XHistoryGraph graph = dashboard_graph();
    feed(grid, four_cores, true);
    feed(graph, four_cores, true);
    for (size_t core = 0; core < 4; ++core) {
        EXPECT_EQ(grid.core_history[core], std::vector<double>(60, four_cores.usage[core]));
        EXPECT_EQ(grid.core_value[core], four_cores.usage[core]);
    }
    EXPECT_EQ(graph.series[0].values, std::vector<double>(120, 50.0));

    // A tick moves each history on by one.
    CpuSample tick{{100.0, 0.0, 0.0, 0.0}, 25.0};
    // With false feed appends one value and drops the oldest: core 0 keeps 60 values, the front
    // still the 20 of the priming sample and the back the new 100.
    feed(grid, tick, false);
    feed(graph, tick, false);
    EXPECT_EQ(grid.core_history[0].size(), 60u);
    EXPECT_EQ(grid.core_history[0].front(), 20.0);
    EXPECT_EQ(grid.core_history[0].back(), 100.0);
    EXPECT_EQ(graph.series[0].values.size(), 120u);
    EXPECT_EQ(graph.series[0].values.back(), 25.0);
    EXPECT_EQ(graph.series[0].values.front(), 50.0);
}

TEST(CpuFeed, TheSyntheticSamplesStayUntilRealOnesArrive) {
    // Eight online processors keep the constructor's synthetic samples.
    XCoreGrid grid = dashboard_grid(8);
    EXPECT_EQ(grid.core_history[0].size(), 60u);
    XCoreGrid smaller = dashboard_grid(4);
    // Setting a count other than the grid's present one empties the histories, so the synthetic
    // samples go before a real one arrives.
    EXPECT_TRUE(smaller.core_history[0].empty());
}

TEST(CpuFeed, TheBarAndTheGaugeShowTheMeanWithinTheirScales) {
    struct Case {
        double mean;
        double bar_max;
        double bar;
        double gauge;
    };
    // Values outside a scale are held at its ends. In the last case the two widgets part: the bar
    // stops at its own maximum of 80, while the gauge, whose maximum is left alone, shows the full
    // 90.
    const Case cases[] = {
        {50.0, 100.0, 50.0, 50.0},
        {-5.0, 100.0, 0.0, 0.0},
        {150.0, 100.0, 100.0, 100.0},
        {90.0, 80.0, 80.0, 90.0},
    };
    for (const Case& c : cases) {
        XUsageBar bar;
        bar.max_value = c.bar_max;
        XArcGauge gauge;
        const CpuSample sample{{c.mean}, c.mean};
        feed(bar, sample, false);
        feed(gauge, sample, false);
        EXPECT_EQ(bar.value, c.bar) << "mean " << c.mean;
        EXPECT_EQ(gauge.value, c.gauge) << "mean " << c.mean;
    }
}

TEST(CpuFeed, OnlyAChangeDuringTheRunReCountsTheGrid) {
    // At start-up the grid keeps the system's count, whatever /proc/stat lists.
    XCoreGrid grid = dashboard_grid(8);
    // Four usages for eight cells: the first ones are filled, and the cells without a figure keep
    // what they had.
    feed(grid, four_cores, true);
    EXPECT_EQ(grid.core_count, 8);
    EXPECT_EQ(grid.core_value[0], 20.0);
    EXPECT_EQ(grid.core_history[7].size(), 60u) << "the synthetic samples of core 7";

    // The last value sets count_changed, which lets feed resize the grid to the two usages given.
    CpuSample two_cores{{30.0, 70.0}, 50.0, true};
    feed(grid, two_cores, false);
    EXPECT_EQ(grid.core_count, 2);
    ASSERT_EQ(grid.core_history.size(), 2u);
    // The resize threw the old histories away, and a sample that does not prime adds just one
    // value, so each history starts again at length one.
    EXPECT_EQ(grid.core_history[0], std::vector<double>{30.0});
    EXPECT_EQ(grid.core_history[1], std::vector<double>{70.0});

    // A change back to a count the grid already has keeps its data.
    two_cores.count_changed = true;
    // The flag is set once more but the grid already has two cells, so nothing is cleared and the
    // second 70 joins the first.
    feed(grid, two_cores, false);
    EXPECT_EQ(grid.core_history[1], (std::vector<double>{70.0, 70.0}));
}

// The kinds' series are fed from the start, set aside, so that time by kind
// shows their history at once; shown and then not, the widgets are as they
// were.
TEST(CpuFeed, TimeByKindShowsTheKindsSeriesWithTheirHistoryAndGoesBackWhole) {
    XUsageBar bar = make_usage_bar(head_at(usage_bar_needs.place));
    XCoreGrid grid = dashboard_grid(2);
    XHistoryGraph graph = dashboard_graph();
    // In these figures a core's usage is user, system and steal together, with iowait left out: 20
    // + 8 + 2 = 30 and 30 + 16 + 4 = 50. The mean kinds below are the averages of the two cores,
    // such as (8 + 16) / 2 = 12 for system.
    CpuSample sample{{30.0, 50.0}, 40.0};
    sample.kinds = {{.user = 20, .system = 8, .iowait = 5, .steal = 2},
                    {.user = 30, .system = 16, .iowait = 0, .steal = 4}};
    sample.mean_kinds = {.user = 25, .system = 12, .iowait = 2.5, .steal = 3};
    feed(graph, sample, true);
    feed(bar, sample, false);
    feed(grid, sample, false);
    // Only the graph sees this second figure, so its system series ends in 14 but begins with the
    // primed 12, while the bar, fed earlier, still holds 12.
    sample.mean_kinds.system = 14;
    feed(graph, sample, false);
    EXPECT_EQ(bar.kinds, (CpuTimeShares{25, 12, 2.5, 3}));
    EXPECT_EQ(grid.core_kinds, sample.kinds);
    ASSERT_EQ(graph.series.size(), 1u);
    // A copy, because showing time by kind changes the graph's own list; the end of the test
    // compares against it.
    const std::vector<HistorySeries> series_before = graph.series;

    // Brings the series set aside into the graph's list, behind the total, which stays first and
    // unchanged.
    show_time_by_kind(bar, grid, graph, true);
    EXPECT_TRUE(bar.by_kind);
    EXPECT_TRUE(grid.by_kind);
    ASSERT_EQ(graph.series.size(), 4u);
    EXPECT_EQ(graph.series[0], series_before[0]);
    const char* names[] = {"system", "iowait", "steal"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(graph.series[i + 1].name, names[i]);
        // Full length at once shows that the series were primed and fed while out of sight; had
        // feeding begun when they were shown, they would be empty here.
        EXPECT_EQ(graph.series[i + 1].values.size(), 120u) << names[i];
    }
    EXPECT_EQ(graph.series[1].values.back(), 14.0);
    EXPECT_EQ(graph.series[1].values.front(), 12.0);
    EXPECT_EQ(graph.series[2].values.back(), 2.5);
    EXPECT_EQ(graph.series[3].values.back(), 3.0);
    EXPECT_EQ(graph.series[1].color, look_kind_colours().system);

    show_time_by_kind(bar, grid, graph, false);
    EXPECT_FALSE(bar.by_kind);
    EXPECT_FALSE(grid.by_kind);
    EXPECT_EQ(graph.series, series_before);
    // The three series are set aside again rather than dropped, so they can go on collecting
    // samples for the next time they are shown.
    EXPECT_EQ(graph.set_aside.size(), 3u);
}
