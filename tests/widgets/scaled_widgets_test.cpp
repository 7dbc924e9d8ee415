// Every widget at twice the scale, in a rectangle twice the size and with
// fonts twice as large, lays out its scale-1 drawing doubled: each number
// its layout gives is within two pixels of twice the one at scale 1 (sizes
// rounded on their own, such as a font's, may differ by one and move what
// lies below them by one more), so no padding, line or strip of more than
// two pixels was left out of the scale.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/support/placed_widgets.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_lines.hpp"

namespace {

// Default-constructed metrics play the scale-1 font. The doubled set takes its ascent and descent
// from here, so a changed default reaches both sides of the comparison.
const TextMetrics single_metrics{};

// Ascent and descent are derived, but the width is a function and is replaced outright by 16
// pixels a character, so "100" measures 48. That is twice the scale-1 width only while the default
// metrics give 8 pixels a character. Fields not assigned here keep their defaults.
TextMetrics doubled_metrics() {
    TextMetrics metrics;
    metrics.ascent = 2 * single_metrics.ascent;
    metrics.descent = 2 * single_metrics.descent;
    metrics.width = [](std::string_view text) { return 16 * static_cast<int>(text.size()); };
    return metrics;
}

// Works on a copy, so the caller can still lay out the scale-1 widget. The corners are multiplied
// but the scale is set to 2.0, so the widget passed in must be at scale 1.
template <typename Widget>
Widget doubled(Widget widget) {
    widget.x1 *= 2;
    widget.y1 *= 2;
    widget.x2 *= 2;
    widget.y2 *= 2;
    widget.scale = 2.0;
    return widget;
}

// Compares two flattened layouts index by index. The tolerance is two pixels either way: a 17 at
// scale 1 accepts 32 to 36 at scale 2.
void expect_doubled(const std::vector<int>& single, const std::vector<int>& twice) {
    // The loop indexes both vectors by the first one's size, so a layout with an item more or
    // fewer must stop here. The assertion leaves only this helper, and the calling test goes on to
    // its next widget.
    ASSERT_EQ(single.size(), twice.size());
    for (size_t i = 0; i < single.size(); ++i)
        EXPECT_NEAR(twice[i], 2 * single[i], 2) << "number " << i << " of the layout";
}

void add(std::vector<int>& numbers, const Rect& rect) {
    numbers.insert(numbers.end(), {rect.x, rect.y, rect.width, rect.height});
}

void add(std::vector<int>& numbers, const CardShape& card) {
    numbers.insert(numbers.end(), {card.x1, card.y1, card.x2, card.y2, card.radius});
}

// Two numbers a point, so a line with a different number of points at the two scales shows up as a
// size mismatch in expect_doubled.
void add(std::vector<int>& numbers, const std::vector<XPoint>& points) {
    for (const XPoint& point : points) numbers.insert(numbers.end(), {point.x, point.y});
}

// Flattens the layout in a fixed order, which gives meaning to the index in a failure message:
// number 3 is title_x. The same metrics serve the title, the value and the label.
std::vector<int> badge_numbers(const XLoadBadge& badge, const TextMetrics& metrics) {
    const LoadBadgeLayout layout = load_badge_layout(badge, metrics, metrics, metrics);
    std::vector<int> numbers{layout.geometry.title_size,
                             layout.geometry.value_size,
                             layout.geometry.label_size,
                             layout.title_x,
                             layout.title_baseline,
                             layout.cores_x,
                             layout.row_start,
                             layout.row_top,
                             layout.value_baseline,
                             layout.label_baseline,
                             layout.uptime_x,
                             layout.uptime_baseline};
    numbers.insert(numbers.end(), layout.value_x.begin(), layout.value_x.end());
    numbers.insert(numbers.end(), layout.label_x.begin(), layout.label_x.end());
    // The strip has corners and a radius, so a rounding radius that missed the scale is caught as
    // well as a misplaced edge.
    add(numbers, layout.level_strip);
    add(numbers, layout.level_bar);
    return numbers;
}

std::vector<int> bar_numbers(const XUsageBar& bar, const TextMetrics& metrics) {
    const UsageBarLayout layout = usage_bar_layout(bar, metrics);
    std::vector<int> numbers{
        layout.geometry.bar_height, layout.geometry.bar_top, layout.geometry.font_size,
        layout.text_baseline,       layout.title_x,          layout.percent_x};
    add(numbers, layout.track);
    // Segments come last because their number is not fixed; the numbers before them keep their
    // index.
    for (const BarSegment& segment : layout.segments) add(numbers, segment.rect);
    return numbers;
}

std::vector<int> gauge_numbers(const XArcGauge& gauge, const TextMetrics& metrics) {
    const ArcGaugeLayout layout = arc_gauge_layout(gauge, metrics, metrics, metrics, metrics);
    const ArcGaugeGeometry& g = layout.geometry;
    return {g.cx,
            g.cy,
            g.radius,
            g.scale_baseline,
            g.value_baseline,
            g.title_size,
            g.value_size,
            g.scale_size,
            layout.title_x,
            layout.title_baseline,
            layout.zero_x,
            layout.hundred_x,
            layout.percent_x,
            layout.caption_x,
            layout.caption_baseline};
}

// Seven numbers for the header and the common cell size come first, then the cells in order. Index
// 7 is therefore the x of the first cell.
std::vector<int> grid_numbers(const XCoreGrid& grid, const TextMetrics& metrics) {
    const CoreGridLayout layout = core_grid_layout(grid, metrics, metrics);
    const CoreGridGeometry& g = layout.geometry;
    std::vector<int> numbers{g.title_size, g.header_height, g.cell_width,         g.cell_height,
                             g.label_size, layout.title_x,  layout.title_baseline};
    // A cell gives eleven numbers and then two for each sparkline point, so the first cell's
    // sparkline starts at index 18.
    for (const CoreCell& cell : layout.cells) {
        numbers.insert(numbers.end(),
                       {cell.x, cell.y, cell.width, cell.height, cell.label_x, cell.label_baseline,
                        cell.box_x, cell.box_y, cell.box_width, cell.box_height, cell.centre_y});
        add(numbers, cell.sparkline);
    }
    return numbers;
}

// The first 18 numbers are fixed; the grid lines, tick labels, polylines and legend entries follow
// as lists. Both scales must give lists of the same length, or the later numbers would be compared
// with the wrong partners.
std::vector<int> graph_numbers(const XHistoryGraph& graph, const TextMetrics& metrics) {
    const HistoryGraphLayout layout = history_graph_layout(graph, metrics, metrics, metrics);
    std::vector<int> numbers{layout.geometry.title_size,
                             layout.geometry.legend_size,
                             layout.geometry.axis_size,
                             layout.header_height,
                             layout.line_height,
                             layout.label_margin,
                             layout.plot_left,
                             layout.plot_top,
                             layout.plot_width,
                             layout.plot_height,
                             layout.swatch_width,
                             layout.swatch_height,
                             layout.title.x,
                             layout.title.baseline,
                             layout.span_label.x,
                             layout.span_label.baseline,
                             layout.now_label.x,
                             layout.now_label.baseline};
    numbers.insert(numbers.end(), layout.grid_y.begin(), layout.grid_y.end());
    for (const PlacedText& label : layout.tick_labels)
        numbers.insert(numbers.end(), {label.x, label.baseline});
    for (const Polyline& line : layout.lines) add(numbers, line.points);
    for (const PlacedLegendLine& entry : layout.legend)
        numbers.insert(numbers.end(),
                       {entry.swatch_x, entry.swatch_y, entry.text_x, entry.baseline});
    return numbers;
}

}  // namespace

// Each widget has a block of its own, so its trace ends with the block and a failure names just
// that widget.
TEST(ScaledWidgets, LayOutTheirScaleOneDrawingDoubled) {
    const TextMetrics twice = doubled_metrics();
    {
        SCOPED_TRACE("badge");
        XLoadBadge badge = placed_badge();
        badge.load1 = 2.09;
        // 224460 seconds are 2 days, 14 hours and 21 minutes, so days, hours and minutes are all
        // non-zero.
        badge.uptime_seconds = 224460;
        expect_doubled(badge_numbers(badge, single_metrics), badge_numbers(doubled(badge), twice));
    }
    {
        SCOPED_TRACE("bar");
        const XUsageBar bar = placed_bar(63);
        expect_doubled(bar_numbers(bar, single_metrics), bar_numbers(doubled(bar), twice));
    }
    {
        SCOPED_TRACE("gauge");
        const XArcGauge gauge = placed_gauge(63);
        expect_doubled(gauge_numbers(gauge, single_metrics), gauge_numbers(doubled(gauge), twice));
    }
    {
        SCOPED_TRACE("grid");
        // One row of cells: the rows' heights, truncated, would add up.
        XCoreGrid grid = placed_core_grid();
        // The count is set before the samples, as each push below carries one value for each of
        // the two cores.
        grid.set_core_count(2);
        // The first core jumps about within 0..100 (0, 37, 74, 10, ...) while the second falls
        // evenly from 100 to 41, so both a ragged and a straight sparkline are compared.
        for (int k = 0; k < 60; ++k) grid.push_samples({double((k * 37) % 101), 100.0 - k});
        expect_doubled(grid_numbers(grid, single_metrics), grid_numbers(doubled(grid), twice));
    }
    {
        SCOPED_TRACE("graph");
        XHistoryGraph graph = total_cpu_graph(head_at(history_graph_needs.place));
        for (int k = 0; k < 120; ++k) graph.append_sample((k * 37) % 101);
        expect_doubled(graph_numbers(graph, single_metrics), graph_numbers(doubled(graph), twice));
    }
}

// The width is rounded to whole pixels: 1.25 still gives 1, and 1.5 already gives 2.
TEST(ScaledWidgets, LinesAndOutlinesFollowTheScale) {
    WidgetHead head = head_at(load_badge_needs.place);
    struct Case {
        double scale;
        int thin;
        Rect outline;  // inside x1..x2, y1..y2 at that width
    };
    // X centres a wide line on its path, so the path moves inwards as the line widens and the
    // inked box stays the same. Across, width 1 inks columns 16 and 336; width 2 on 17 and 336
    // inks 16..17 and 335..336; width 3 on 17 and 335 inks 16..18 and 334..336.
    const Case cases[] = {{1.0, 1, {16, 16, 320, 84}},
                          {1.25, 1, {16, 16, 320, 84}},
                          {1.5, 2, {17, 17, 319, 83}},
                          {2.0, 2, {17, 17, 319, 83}},
                          {3.0, 3, {17, 17, 318, 82}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Only the scale changes between cases, not the corners, so a different outline comes from
        // the line width alone.
        head.scale = c.scale;
        EXPECT_EQ(thin_line_width(head), c.thin);
        EXPECT_EQ(outline_path(head), c.outline);
    }
}
