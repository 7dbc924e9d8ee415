// The core grid's model and layout, without a server.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "tests/support/placed_widgets.hpp"
#include "widgets/core_grid_layout.hpp"

namespace {

// Checks a core grid's record and the layout computed from it, comparing plain numbers, so no
// display is opened. Tests start from placed_core_grid(), which holds 8 cores with 60 synthetic
// samples each, or build a small grid of their own. Samples enter through push_samples(), which
// updates core_value and core_history; core_grid_layout() then turns the record into cells with
// labels, colours and sparklines. Tests that need exact histories call set_core_count() with
// another count first, because that empties the synthetic waves. These three colours are the
// levels expected from level_color().
const Rgb green{0, 170, 70};
const Rgb amber{200, 170, 0};
const Rgb red{210, 40, 30};

}  // namespace

TEST(CoreGridRecord, ConstructionSetsTheHeadAndDefaults) {
    XCoreGrid grid = placed_core_grid();
    EXPECT_EQ(grid.kind, "XCoreGrid");
    EXPECT_EQ(grid.title, "CPU cores");
    EXPECT_EQ(grid.style_name, "");
    EXPECT_TRUE(grid.visible);
    // The corners span 640 by 300 pixels. The layout tests below derive their cell sizes from this
    // rectangle, so moving it changes their expected numbers too.
    EXPECT_EQ(grid.x1, 16);
    EXPECT_EQ(grid.y1, 116);
    EXPECT_EQ(grid.x2, 656);
    EXPECT_EQ(grid.y2, 416);
    EXPECT_EQ(grid.core_count, 8);
    EXPECT_EQ(grid.history_length, 60);
    EXPECT_FALSE(grid.use_bg_rgb);
    // No theme is selected in this program.
    EXPECT_EQ(grid.bg_rgb, (Rgb{255, 255, 255}));
    EXPECT_EQ(grid.grid_rgb, (Rgb{225, 225, 225}));
    EXPECT_EQ(grid.muted_rgb, (Rgb{150, 150, 150}));
}

TEST(CoreGridRecord, StartsWithTheSameSyntheticWavesOnEveryRun) {
    XCoreGrid grid = placed_core_grid();
    // Both lists are asserted before the loop because it indexes them by core; a wrong size has to
    // stop the test there.
    ASSERT_EQ(grid.core_history.size(), 8u);
    ASSERT_EQ(grid.core_value.size(), 8u);
    // The first sample of each core, drawn one core after another from the seed.
    const double first[8] = {52.280404, 84.547582, 58.059281, 24.385532,
                             22.38441,  57.398047, 81.130841, 68.072025};
    // Each bound starts at the opposite end of the 0 to 100 range, so the samples themselves must
    // move it. Both run over all 480 samples, not per core.
    double lowest = 100.0, highest = 0.0;
    for (size_t core = 0; core < 8; ++core) {
        const std::vector<double>& history = grid.core_history[core];
        ASSERT_EQ(history.size(), 60u);
        // The expected values are written to six decimals at most, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(history.front(), first[core], 1e-6) << "core " << core;
        // The current value must be the very sample that ends the history, so this comparison is
        // exact.
        EXPECT_EQ(grid.core_value[core], history.back());
        for (double v : history) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_NEAR(grid.core_value[7], 25.956510, 1e-6);
    // The noise pushes some samples below zero, which are stored as 0.
    EXPECT_EQ(lowest, 0.0);
    EXPECT_NEAR(highest, 93.861566, 1e-6);
}

TEST(CoreGridSamples, ArePinnedToZeroToHundred) {
    // One sample as pushed and as it must be stored. NaN counts as 100, not 0, and negative zero
    // loses its sign.
    struct Case {
        double pushed;
        double stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{150.0, 100.0}, {-3.0, 0.0}, {nan, 100.0}, {42.5, 42.5},
                          {100.0, 100.0}, {0.0, 0.0},  {inf, 100.0}, {-inf, 0.0},
                          {99.99, 99.99}, {-0.0, 0.0}};
    for (const Case& c : cases) {
        // A fresh grid per case keeps one case's sample out of the next one's history.
        XCoreGrid grid = placed_core_grid();
        grid.push_samples({c.pushed});
        EXPECT_EQ(grid.core_value[0], c.stored) << "pushed " << c.pushed;
        // Equality alone can't tell -0.0 from 0.0, so the sign bit is compared as well.
        EXPECT_EQ(std::signbit(grid.core_value[0]), std::signbit(c.stored))
            << "pushed " << c.pushed;
        EXPECT_EQ(grid.core_history[0].back(), c.stored) << "pushed " << c.pushed;
        // The history was already full at 60, so the push must have dropped the oldest sample.
        EXPECT_EQ(grid.core_history[0].size(), 60u);
    }
}

TEST(CoreGridSamples, ExtraSamplesAreIgnoredAndMissingOnesLeaveTheirCores) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(4);
    // Samples go to cores by position: 5 and 6 have no core among the four and are dropped.
    grid.push_samples({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(grid.core_value, (std::vector<double>{1, 2, 3, 4}));
    grid.push_samples({10, 20});
    EXPECT_EQ(grid.core_value, (std::vector<double>{10, 20, 3, 4}));
    // Core 0 took part in both pushes, while core 3 was beyond the second one's two samples.
    // Histories may therefore differ in length, and a skipped core gets no filler sample.
    EXPECT_EQ(grid.core_history[0], (std::vector<double>{1, 10}));
    EXPECT_EQ(grid.core_history[3], (std::vector<double>{4}));
    grid.push_samples({});
    EXPECT_EQ(grid.core_value, (std::vector<double>{10, 20, 3, 4}));
    EXPECT_EQ(grid.core_history[0].size(), 2u);
}

TEST(CoreGridSamples, EachHistoryKeepsTheNewestHistoryLength) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(2);
    // The 61 pushes are one more than the history holds. Core 0 rises from 0 to 60 and loses the
    // 0; core 1 falls from 100 to 40 and loses the 100.
    for (int k = 0; k < 61; ++k) grid.push_samples({double(k), 100.0 - k});
    ASSERT_EQ(grid.core_history[0].size(), 60u);
    EXPECT_EQ(grid.core_history[0].front(), 1.0);
    EXPECT_EQ(grid.core_history[0].back(), 60.0);
    EXPECT_EQ(grid.core_history[1].front(), 99.0);
    EXPECT_EQ(grid.core_history[1].back(), 40.0);

    // The new limit takes effect at the next push, which may have to drop many samples at once: 60
    // held plus one new, cut to the newest 5.
    grid.history_length = 5;
    grid.push_samples({7.0, 7.0});
    EXPECT_EQ(grid.core_history[0], (std::vector<double>{57, 58, 59, 60, 7}));
}

TEST(CoreGridSamples, PushingAfterTheCountChangedReshapesFirst) {
    XCoreGrid grid = placed_core_grid();
    grid.core_count = 3;  // set directly, lists still hold 8 cores
    grid.push_samples({5, 6, 7, 8});
    ASSERT_EQ(grid.core_history.size(), 3u);
    EXPECT_EQ(grid.core_value, (std::vector<double>{5, 6, 7}));
    // Only the new sample is left: reshaping discards the old waves even for cores that exist
    // under both counts.
    EXPECT_EQ(grid.core_history[2], (std::vector<double>{7}));
}

TEST(CoreGridCount, TheSameCountKeepsTheDataAnotherDropsIt) {
    XCoreGrid grid = placed_core_grid();
    // A copy, so that the comparison after the call is with the earlier data.
    std::vector<std::vector<double>> before = grid.core_history;
    grid.set_core_count(8);
    EXPECT_EQ(grid.core_history, before);

    grid.set_core_count(4);
    ASSERT_EQ(grid.core_history.size(), 4u);
    for (const std::vector<double>& history : grid.core_history) EXPECT_TRUE(history.empty());
    EXPECT_EQ(grid.core_value, (std::vector<double>(4, 0.0)));
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    ASSERT_EQ(layout.cells.size(), 4u);
    // A core without samples has the value 0 and still gets a cell and a label.
    EXPECT_EQ(layout.cells[3].label, "C3  0%");

    grid.set_core_count(0);
    EXPECT_TRUE(grid.core_history.empty());
    // A negative count acts like zero, and the push that follows must cope with having no core to
    // store into.
    grid.set_core_count(-2);
    EXPECT_TRUE(grid.core_history.empty());
    grid.push_samples({50.0});
    EXPECT_TRUE(grid.core_value.empty());
}

TEST(CoreGridLayout, ColumnsAndRowsForOneToSixtyFourCells) {
    // A range of cell counts, both ends included, that share one shape. Seven and eight cells, for
    // instance, both give 4 columns by 2 rows.
    struct Case {
        int first, last;
        GridShape shape;
    };
    const Case cases[] = {
        {1, 1, {1, 1}},   {2, 2, {2, 1}},   {3, 4, {2, 2}},   {5, 6, {3, 2}},   {7, 8, {4, 2}},
        {9, 9, {3, 3}},   {10, 12, {4, 3}}, {13, 15, {5, 3}}, {16, 16, {4, 4}}, {24, 24, {6, 4}},
        {32, 32, {8, 4}}, {48, 48, {8, 6}}, {64, 64, {8, 8}},
    };
    for (const Case& c : cases) {
        for (int n = c.first; n <= c.last; ++n) {
            GridShape shape = grid_shape(n);
            EXPECT_EQ(shape.columns, c.shape.columns) << n << " cells";
            EXPECT_EQ(shape.rows, c.shape.rows) << n << " cells";
        }
    }
    for (int n = 1; n <= 64; ++n) {
        GridShape shape = grid_shape(n);
        // Together the two checks say the grid is big enough without a spare row. For 7 cells in 4
        // by 2, 8 places hold them, while one row's 4 would not.
        EXPECT_GE(shape.columns * shape.rows, n) << n << " cells";
        EXPECT_LT(shape.columns * (shape.rows - 1), n) << n << " cells: a whole row is empty";
    }
    // No cell to lay out still gets one.
    EXPECT_EQ(grid_shape(0), (GridShape{1, 1}));
}

TEST(CoreGridLayout, EightCoresInTheDashboardRectangle) {
    XCoreGrid grid = placed_core_grid();
    CoreGridGeometry geometry = core_grid_geometry(grid);
    EXPECT_EQ(geometry.title_size, 11);
    EXPECT_EQ(geometry.header_height, 19);
    EXPECT_EQ(geometry.shape, (GridShape{4, 2}));
    // The width less 8 pixels, shared by 4 columns: (640 - 8) / 4 = 158.
    EXPECT_EQ(geometry.cell_width, 158);
    // The header and 8 more pixels come off the height, and the division rounds down: (300 - 19 -
    // 8) / 2 = 136.5, so 136.
    EXPECT_EQ(geometry.cell_height, 136);
    EXPECT_EQ(geometry.label_size, 14);

    // The two ascents differ on purpose: the first must show up only in the title's baseline, the
    // second only in the labels'.
    CoreGridLayout layout =
        core_grid_layout(grid, TextMetrics{.ascent = 10}, TextMetrics{.ascent = 12});
    EXPECT_EQ(layout.geometry.cell_width, 158);
    EXPECT_EQ(layout.title_x, 24);
    EXPECT_EQ(layout.title_baseline, 116 + 10 + 4);
    ASSERT_EQ(layout.cells.size(), 8u);
    for (const CoreCell& cell : layout.cells) {
        // Each cell is 4 pixels smaller than its 158 by 136 pitch, which leaves a gap between
        // neighbours. The box inside is 8 narrower again, 154 - 8 = 146.
        EXPECT_EQ(cell.width, 154);
        EXPECT_EQ(cell.height, 132);
        EXPECT_EQ(cell.box_width, 146);
        EXPECT_EQ(cell.box_height, 104);
    }
    const CoreCell& first = layout.cells[0];
    EXPECT_EQ(first.x, 20);
    EXPECT_EQ(first.y, 116 + 19 + 4);
    EXPECT_EQ(first.label_x, 25);
    EXPECT_EQ(first.label_baseline, 139 + 12 + 4);
    EXPECT_EQ(first.box_x, 24);
    EXPECT_EQ(first.box_y, 139 + 14 + 10);
    // Half of the box's 104 pixels below its top at 163.
    EXPECT_EQ(first.centre_y, 163 + 52);
    // Row by row: core 5 is in the second column of the second row.
    EXPECT_EQ(layout.cells[5].x, 16 + 158 + 4);
    EXPECT_EQ(layout.cells[5].y, 116 + 19 + 136 + 4);
    EXPECT_EQ(layout.cells[3].x, 16 + 3 * 158 + 4);
    EXPECT_EQ(layout.cells[3].y, first.y);
}

TEST(CoreGridLayout, OneCoreFillsTheAreaAndSevenLeaveTheLastCellEmpty) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(1);
    CoreGridGeometry one = core_grid_geometry(grid);
    EXPECT_EQ(one.shape, (GridShape{1, 1}));
    EXPECT_EQ(one.cell_width, 632);
    EXPECT_EQ(one.cell_height, 300 - 19 - 8);
    EXPECT_EQ(one.label_size, 16);  // 27.3 is clamped

    grid.set_core_count(7);
    CoreGridGeometry seven = core_grid_geometry(grid);
    EXPECT_EQ(seven.shape, (GridShape{4, 2}));
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    ASSERT_EQ(layout.cells.size(), 7u);
    // Core 6 is third in the second row, so two column pitches from the left; the eighth place
    // gets no cell at all.
    EXPECT_EQ(layout.cells[6].x, 16 + 2 * 158 + 4);
}

TEST(CoreGridLayout, SmallCellsKeepMinimumBoxes) {
    // A 60 by 60 rectangle for 64 cores, 8 by 8: (60 - 8) / 8 = 6.5 gives cells 6 wide, and (60 -
    // 19 - 8) / 8 = 4.125 gives 4 high.
    XCoreGrid grid(nullptr, 0, 0, nullptr, nullptr, 0, 0, 60, 60);
    grid.set_core_count(64);
    CoreGridGeometry geometry = core_grid_geometry(grid);
    EXPECT_EQ(geometry.cell_width, 6);
    EXPECT_EQ(geometry.cell_height, 4);
    EXPECT_EQ(geometry.label_size, 11);
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    // The box keeps its minimum even though it is then larger than the cell pitch of 6 by 4.
    EXPECT_EQ(layout.cells[0].box_width, 10);
    EXPECT_EQ(layout.cells[0].box_height, 6);
}

TEST(CoreGridLevels, ColourByThreshold) {
    struct Case {
        double value;
        Rgb color;
    };
    // Values sit on both sides of each threshold: 50 is already amber and 80 already red.
    const Case cases[] = {{0.0, green},   {49.9, green}, {50.0, amber},
                          {79.99, amber}, {80.0, red},   {100.0, red}};
    for (const Case& c : cases) EXPECT_EQ(level_color(c.value), c.color) << c.value;

    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(3);
    // The same thresholds again, this time through the samples and the cells' level.
    grid.push_samples({49.9, 50.0, 80.0});
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    EXPECT_EQ(layout.cells[0].level, green);
    EXPECT_EQ(layout.cells[1].level, amber);
    EXPECT_EQ(layout.cells[2].level, red);
}

TEST(CoreGridCells, LabelsShowTheCoreAndItsWholePercent) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(12);
    std::vector<double> samples(12, 0.0);
    samples[0] = 37.0;
    samples[1] = 36.5;
    // Rounding can reach 100% from below, and 0.4 further down shows as 0% rather than being
    // raised to 1%.
    samples[2] = 99.6;
    samples[11] = 0.4;
    grid.push_samples(samples);
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    EXPECT_EQ(layout.cells[0].label, "C0  37%");
    EXPECT_EQ(layout.cells[2].label, "C2  100%");
    EXPECT_EQ(layout.cells[11].label, "C11  0%");
}

// Values written straight into the record, halves (rounded to even, as
// printf does), -0 and what lies outside 0..100: printed as "%.0f" prints,
// cut at 31 characters.
TEST(CoreGridCells, LabelsRoundAsPrintfDoes) {
    // Halves go to the even neighbour, so 0.5 gives 0, while 1.5 and 2.5 both give 2. The value
    // just under 0.5 must give 0, though adding 0.5 and rounding down would yield 1.
    const double values[] = {
        0.5,  1.5,   2.5,   99.5, 100.0, -0.0,         0.49999999999999994,
        49.5, 100.5, -0.25, -3.0, 1e300, std::nan(""), -std::numeric_limits<double>::infinity()};
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(static_cast<int>(std::size(values)));
    // Assigning the list directly bypasses the pinning in push_samples(). The count was set first,
    // so the list's length still matches it.
    grid.core_value.assign(std::begin(values), std::end(values));
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    for (size_t core = 0; core < std::size(values); ++core) {
        // Room for 31 characters and the terminator: snprintf cuts the hundreds of digits of 1e300
        // here, and the label must be cut at the same place.
        char expected[32];
        std::snprintf(expected, sizeof expected, "C%zu  %.0f%%", core, values[core]);
        EXPECT_EQ(layout.cells[core].label, expected) << values[core];
    }
}

TEST(CoreGridCells, SparklinesSpanTheBoxFromTheOldestSample) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(3);
    // Core 0 alternates 0 and 100 and core 1 stays at 50. Core 2 gets nothing yet, as each push
    // carries two samples.
    for (int k = 0; k < 60; ++k) grid.push_samples({k % 2 ? 100.0 : 0.0, 50.0});
    grid.push_samples({std::nan(""), 50.0, 70.0});  // the 61st for two cores, the first for one
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});

    const CoreCell& full = layout.cells[0];
    ASSERT_EQ(full.sparkline.size(), 60u);
    // Three cores lie in 2 columns, so cells 0 and 1 share a row and this bottom edge serves for
    // both.
    int bottom = full.box_y + full.box_height;
    // Oldest first: 61 pushes dropped the first 0, so the line starts at 100.
    EXPECT_EQ(full.sparkline.front().x, full.box_x);
    EXPECT_EQ(full.sparkline.front().y, full.box_y);
    EXPECT_EQ(full.sparkline[1].y, bottom);
    // The 60 samples make 59 steps across the box, and each position is cut to whole pixels.
    EXPECT_EQ(full.sparkline[1].x, full.box_x + int(1.0 / 59 * full.box_width));
    EXPECT_EQ(full.sparkline.back().x, full.box_x + full.box_width);
    EXPECT_EQ(full.sparkline.back().y, full.box_y);  // the NaN, read as 100

    const CoreCell& level = layout.cells[1];
    ASSERT_EQ(level.sparkline.size(), 60u);
    for (const XPoint& point : level.sparkline) {
        EXPECT_EQ(point.y, bottom - level.box_height / 2);
    }

    // One sample: label and centre line, but no line.
    EXPECT_TRUE(layout.cells[2].sparkline.empty());
    EXPECT_EQ(layout.cells[2].label, "C2  70%");
}

TEST(CoreGridCells, AShortHistoryCoversTheLeftPartOfTheBox) {
    XCoreGrid grid = placed_core_grid();
    grid.set_core_count(1);
    for (int k = 0; k < 30; ++k) grid.push_samples({25.0});
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    const CoreCell& cell = layout.cells[0];
    ASSERT_EQ(cell.sparkline.size(), 30u);
    // The step comes from the history length, not from the samples present: the 30th point is at
    // 29/59 of the width, and the rest of the box stays free for later samples.
    EXPECT_EQ(cell.sparkline.back().x, cell.box_x + int(29.0 / 59 * cell.box_width));
    EXPECT_EQ(cell.sparkline.back().y, cell.box_y + cell.box_height - int(0.25 * cell.box_height));
}

TEST(CoreGridCells, AShrunkHistoryLengthStaysFinite) {
    XCoreGrid grid = placed_core_grid();
    // Setting the field trims nothing, since only a push does, so the layout meets more samples
    // than the length allows.
    grid.history_length = 1;  // the histories still hold 60 samples each
    CoreGridLayout layout = core_grid_layout(grid, TextMetrics{}, TextMetrics{});
    const CoreCell& cell = layout.cells[0];
    ASSERT_EQ(cell.sparkline.size(), 60u);
    EXPECT_EQ(cell.sparkline[0].x, cell.box_x);
    // A length of 1 leaves no steps to divide the width by. The step is then one whole box width,
    // which keeps the coordinates finite.
    EXPECT_EQ(cell.sparkline[1].x, cell.box_x + cell.box_width);
    // The later points run far past the box's right edge; the layout doesn't clip them.
    EXPECT_EQ(cell.sparkline[59].x, cell.box_x + 59 * cell.box_width);
}
