// The grid's shape and cell forms in the space there is, measured with the
// fonts the server really has.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/shared_server.hpp"
#include "widgets/core_grid_forms.hpp"

namespace {

// The fonts of the shared test server, in the form the fitting functions ask for: a size and a
// weight in, a font or null out. Geometry fitted with it depends on the real widths of the labels.
const XFontStruct* server_font(int size, bool bold) {
    return fixed_font(shared_display(), size, bold);
}

// Places a grid as the layout of five widgets does in this window, then sets the scale and the
// count. Both have to be in the record before it is fitted, since the fitting works from the
// record.
XCoreGrid grid_in(WindowSize window, double scale, int cores) {
    XCoreGrid grid = make_core_grid(head_at(five_widget_layout(window, scale).core_grid));
    grid.scale = scale;
    grid.set_core_count(cores);
    return grid;
}

CoreGridGeometry fitted(const XCoreGrid& grid) {
    return fitted_core_grid_geometry(grid, server_font);
}

// Names a form so that a failed comparison prints a word. The switch has no default, which lets
// the compiler warn when a form is added without a name; the return after it serves values outside
// the enumeration.
const char* form_name(CellForm form) {
    switch (form) {
        case CellForm::full:
            return "full";
        case CellForm::label_bar:
            return "label";
        case CellForm::number_bar:
            return "number";
        case CellForm::tile:
            return "tile";
    }
    return "?";
}

// A window size and the scale to draw at; the two vary apart, so a small window can carry a large
// scale.
struct Space {
    WindowSize window;
    double scale;
};

std::string space_name(const Space& space, int cores) {
    return std::to_string(space.window.width) + " x " + std::to_string(space.window.height) +
           " at scale " + std::to_string(space.scale) + ", " + std::to_string(cores) + " cores";
}

}  // namespace

// Where the near-square cells hold their widest label and a sparkline, the
// grid is drawn as it always was: at the default size every count up to 64.
TEST(CoreGridForms, TheDefaultWindowKeepsTheNearSquareCellsUpToSixtyFourCores) {
    for (int cores = 1; cores <= 64; ++cores) {
        // Where the near-square cells do, fitting must leave them alone: its result has to equal
        // the plain geometry as a whole, not just in form.
        const XCoreGrid grid = grid_in(default_window_size, 1.0, cores);
        EXPECT_EQ(fitted(grid), core_grid_geometry(grid)) << cores << " cores";
    }
}

// Beyond that the near-square cells of 65 or 96 cores are too narrow for
// "C64  100%": another shape of full cells, or labels over bars.
TEST(CoreGridForms, TheFormFollowsTheCountAndTheSpace) {
    struct Case {
        Space space;
        int cores;
        CellForm form;
    };
    // Raising the count at one size steps from full cells down to tiles: 65, 96, 128 and 1024
    // cores at 1024 x 768 give full, label_bar, number_bar and tile. Scale counts against the
    // space: the doubled window at scale 2.0 still holds 64 full cells, but 1024 x 768 at 2.0 has
    // room for no more than label bars for 16.
    const Case cases[] = {
        {{{1024, 768}, 1.0}, 8, CellForm::full},
        {{{1024, 768}, 1.0}, 65, CellForm::full},
        {{{1024, 768}, 1.0}, 96, CellForm::label_bar},
        {{{1024, 768}, 1.0}, 128, CellForm::number_bar},
        {{{1024, 768}, 1.0}, 256, CellForm::number_bar},
        {{{1024, 768}, 1.0}, 1024, CellForm::tile},
        {{{1900, 1000}, 1.0}, 128, CellForm::full},
        {{{1900, 1000}, 1.0}, 256, CellForm::label_bar},
        {{{1900, 1000}, 1.0}, 1024, CellForm::tile},
        {{{512, 1500}, 1.0}, 64, CellForm::full},
        {{{2000, 400}, 1.0}, 16, CellForm::full},
        {{{2048, 1536}, 2.0}, 64, CellForm::full},
        {{{1024, 768}, 2.0}, 16, CellForm::label_bar},
        {{{768, 576}, 1.5}, 24, CellForm::number_bar},
        {{{400, 300}, 1.0}, 128, CellForm::tile},
    };
    for (const Case& c : cases) {
        const XCoreGrid grid = grid_in(c.space.window, c.space.scale, c.cores);
        EXPECT_STREQ(form_name(fitted(grid).form), form_name(c.form))
            << space_name(c.space, c.cores);
    }
    // A wide grid takes more columns, a tall one more rows.
    const CoreGridGeometry wide = fitted(grid_in({2000, 400}, 1.0, 16));
    const CoreGridGeometry tall = fitted(grid_in({512, 1500}, 1.0, 64));
    EXPECT_GT(wide.shape.columns, wide.shape.rows);
    EXPECT_GT(tall.shape.rows, tall.shape.columns);
}

// In every space and count, each core has a cell, every label (at its
// widest) stays inside its cell, every sparkline box and bar inside its
// outline, no cell meets its neighbour and all of them lie inside the
// grid, clear of its rounded corners.
TEST(CoreGridForms, EveryCellHoldsItsContentsInsideTheGrid) {
    const Space spaces[] = {{{1024, 768}, 1.0}, {{1900, 1000}, 1.0}, {{512, 600}, 1.0},
                            {{512, 1500}, 1.0}, {{2000, 400}, 1.0},  {{768, 576}, 1.5},
                            {{1024, 768}, 2.0}, {{2048, 1536}, 2.0}, {{1920, 1080}, 1.0}};
    for (const Space& space : spaces) {
        for (int cores : {1, 7, 8, 16, 48, 65, 96, 128, 256, 480, 1024}) {
            SCOPED_TRACE(space_name(space, cores));
            XCoreGrid grid = grid_in(space.window, space.scale, cores);
            // 100 % gives the widest label and full bars, so the cells are tested at their
            // tightest, and a fill can be compared with its whole track below.
            for (size_t core = 0; core < grid.core_value.size(); ++core)
                grid.core_value[core] = 100.0;
            const CoreGridGeometry geometry = fitted(grid);
            const XFontStruct* font = server_font(geometry.label_size, true);
            ASSERT_NE(font, nullptr);
            const TextMetrics label = text_metrics(font);
            const CoreGridLayout layout = core_grid_layout(grid, geometry, TextMetrics{}, label);
            ASSERT_EQ(layout.cells.size(), static_cast<size_t>(cores));
            // Cells keep one inset from the left edge and the header, and two from the right and
            // lower edges: 4 and 8 pixels at scale 1.0.
            const int inset = scaled(grid, 4);
            const int top = grid.y1 + geometry.header_height;
            for (size_t core = 0; core < layout.cells.size(); ++core) {
                const CoreCell& cell = layout.cells[core];
                SCOPED_TRACE("core " + std::to_string(core));
                ASSERT_GT(cell.width, 0);
                ASSERT_GT(cell.height, 0);
                EXPECT_GE(cell.x, grid.x1 + inset);
                EXPECT_GE(cell.y, top + inset);
                EXPECT_LE(cell.x + cell.width, grid.x2 - 2 * inset);
                EXPECT_LE(cell.y + cell.height, grid.y2 - 2 * inset);
                // An equal y means the next core is in the same row. An outlined cell draws on
                // column x + width itself, so the neighbour has to start beyond that column, not
                // on it.
                if (core + 1 < layout.cells.size() && layout.cells[core + 1].y == cell.y) {
                    EXPECT_LT(cell.x + cell.width, layout.cells[core + 1].x);
                }
                // Cores run row by row, so the cell underneath is one row's columns further on;
                // where the last row falls short there is none.
                const size_t below = core + geometry.shape.columns;
                if (below < layout.cells.size()) {
                    EXPECT_LT(cell.y + cell.height, layout.cells[below].y);
                }
                if (geometry.form == CellForm::tile) {
                    EXPECT_TRUE(cell.label.empty());
                    EXPECT_EQ(cell.fill, cell.track) << "a core at 100 % fills its tile";
                    continue;
                }
                EXPECT_LE(cell.label_x + label.width(cell.label) + label.overhang,
                          cell.x + cell.width);
                EXPECT_GT(cell.label_baseline - label.ascent, cell.y);
                // A full cell stacks its label above the sparkline box. A value of 0 is drawn on
                // the row box_y + box_height, so that row and the next must stay above the cell's
                // lower outline.
                if (geometry.form == CellForm::full) {
                    EXPECT_LT(cell.label_baseline + label.descent, cell.box_y);
                    EXPECT_LT(cell.box_y + cell.box_height + 1, cell.y + cell.height);
                    EXPECT_LT(cell.box_x + cell.box_width, cell.x + cell.width);
                } else {
                    EXPECT_LT(cell.label_baseline + label.descent, cell.track.y);
                    EXPECT_GE(cell.track.height, scaled(grid, 2));
                    EXPECT_LT(cell.track.y + cell.track.height, cell.y + cell.height);
                    EXPECT_LT(cell.track.x + cell.track.width, cell.x + cell.width);
                    EXPECT_EQ(cell.fill, cell.track) << "a core at 100 % fills its bar";
                }
            }
            const TitleLine line = fitted_title_line(grid, geometry, server_font);
            ASSERT_GT(line.size, 0);
            // The title may come back shortened and in another size, so it is measured with the
            // size returned, not the geometry's.
            const TextMetrics title = text_metrics(server_font(line.size, true));
            EXPECT_LE(layout.title_x + title.width(line.text), grid.x2 - scaled(grid, 8));
        }
    }
}

TEST(CoreGridForms, BarsAndTilesFollowTheValue) {
    XCoreGrid grid = grid_in(default_window_size, 1.0, 1024);
    grid.core_value[0] = 0.0;
    grid.core_value[1] = 50.0;
    grid.core_value[2] = 80.0;
    const CoreGridGeometry geometry = fitted(grid);
    ASSERT_EQ(geometry.form, CellForm::tile);
    const CoreGridLayout layout = core_grid_layout(grid, geometry, TextMetrics{}, TextMetrics{});
    const CoreCell& idle = layout.cells[0];
    const CoreCell& half = layout.cells[1];
    EXPECT_EQ(idle.fill.height, 1) << "an idle core still shows its level";
    // Fills rise from the bottom of the track, so the lower edges agree whatever the height.
    EXPECT_EQ(idle.fill.y + idle.fill.height, idle.track.y + idle.track.height);
    // Half a track is rounded up: 13 pixels give 7, and 12 give 6.
    EXPECT_EQ(half.fill.height, (half.track.height + 1) / 2);
    EXPECT_EQ(idle.level, (Rgb{0, 170, 70}));
    // 50 and 80 themselves already belong to the higher level.
    EXPECT_EQ(half.level, (Rgb{200, 170, 0}));
    EXPECT_EQ(layout.cells[2].level, (Rgb{210, 40, 30}));
    // Neighbours stay a pixel apart.
    EXPECT_EQ(layout.cells[1].x - (idle.x + idle.width), 1);

    XCoreGrid labelled = grid_in({1900, 1000}, 1.0, 256);
    labelled.core_value[0] = 25.0;
    const CoreGridGeometry bars = fitted(labelled);
    ASSERT_EQ(bars.form, CellForm::label_bar);
    // The cell is copied because the layout is a temporary that is gone at the end of the
    // statement; a reference into its cells would dangle.
    const CoreCell bar =
        core_grid_layout(labelled, bars, TextMetrics{}, TextMetrics{}).cells.front();
    EXPECT_EQ(bar.fill.width, static_cast<int>(std::lround(bar.track.width * 0.25)));
    EXPECT_EQ(bar.fill.x, bar.track.x);
}

// Many cores: every eighth core stays in one column where the form allows
// it, the cells reach the area's right and lower edges, and tiles carry the
// number of each row's first core at its left, no two of them meeting.
TEST(CoreGridForms, ManyCoresLineUpFillTheAreaAndNumberTheirRows) {
    struct Case {
        Space space;
        int cores;
        CellForm form;
        int columns;  // 0: any
    };
    const Case cases[] = {
        {{{1024, 768}, 1.0}, 128, CellForm::number_bar, 16},
        {{{1024, 768}, 1.0}, 1024, CellForm::tile, 0},
        {{{1024, 768}, 1.0}, 480, CellForm::tile, 0},
        {{{1920, 1080}, 1.0}, 1024, CellForm::tile, 0},
        {{{3840, 2160}, 2.0}, 1024, CellForm::tile, 0},
        {{{400, 300}, 1.0}, 128, CellForm::tile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(space_name(c.space, c.cores));
        const XCoreGrid grid = grid_in(c.space.window, c.space.scale, c.cores);
        const CoreGridGeometry geometry = fitted(grid);
        EXPECT_STREQ(form_name(geometry.form), form_name(c.form));
        if (c.columns != 0) {
            EXPECT_EQ(geometry.shape.columns, c.columns);
        }
        // A multiple of 8 keeps the eighth cores in line: in 16 columns, cores 8, 24 and 40 share
        // column 8.
        EXPECT_EQ(geometry.shape.columns % 8, 0) << geometry.shape.columns;
        const TextMetrics label = text_metrics(server_font(geometry.label_size, true));
        const CoreGridLayout layout = core_grid_layout(grid, geometry, TextMetrics{}, label);
        // The last column and the last full row end where the area does,
        // less the gap.
        const int gap = geometry.form == CellForm::tile ? 1 : scaled(grid, 4);
        // Core columns - 1 ends the first row; with the gap after it the area's width is used up
        // exactly, so no strip is left over at the right.
        const CoreCell& row_end = layout.cells[static_cast<size_t>(geometry.shape.columns) - 1];
        EXPECT_EQ(row_end.x + row_end.width + gap, geometry.area.x + geometry.area.width);
        const CoreCell& last = layout.cells.back();
        // Checked only for a full last row, as with 128 cores in 16 columns, which make 8 rows
        // with core 127 at the end.
        if (c.cores % geometry.shape.columns == 0) {
            EXPECT_EQ(last.y + last.height + gap, geometry.area.y + geometry.area.height);
        }
        if (geometry.form != CellForm::tile) continue;
        ASSERT_GE(layout.row_labels.size(), 2u);
        EXPECT_EQ(layout.row_labels.front().text, "0");
        // Carries the lowest point taken so far: first the header's end, then the bottom of each
        // number, so a number that reached into the one before it would fail. After the loop it
        // holds the last number's bottom.
        int above = grid.y1 + geometry.header_height;
        for (const RowLabel& row : layout.row_labels) {
            // The test lets rows go without a number, but a number shown must be that of a row's
            // first core: with 32 columns, 0, 32, 64 and so on.
            const int core = std::stoi(row.text);
            EXPECT_EQ(core % geometry.shape.columns, 0) << row.text;
            EXPECT_GT(row.baseline - label.ascent, above) << row.text;
            EXPECT_GE(row.x, grid.x1 + scaled(grid, 4));
            EXPECT_LT(row.x + label.width(row.text), layout.cells.front().x);
            above = row.baseline + label.descent;
        }
        EXPECT_LE(above, grid.y2 - scaled(grid, 4));
    }
}

// On a machine of several packages the columns follow the package's size,
// where the form allows it.
TEST(CoreGridForms, ColumnsFollowThePackagesWhereTheMachineHasSeveral) {
    struct Case {
        int cores, package;
    };
    // Packages of 12 fit a row of 24 columns, where each begins at column 0 or 12; in a row of 16
    // they would begin at 0, 12, 8 and 4 in turn.
    for (const auto& [cores, package] : {Case{480, 24}, Case{1024, 32}, Case{768, 12}}) {
        XCoreGrid grid = grid_in(default_window_size, 1.0, cores);
        grid.package_processors = package;
        const CoreGridGeometry geometry = fitted(grid);
        EXPECT_EQ(geometry.shape.columns % package, 0)
            << geometry.shape.columns << " columns for packages of " << package;
    }
}

TEST(CoreGridForms, TheTitleLineCountsTheBusyCoresOrNamesThePointedOne) {
    XCoreGrid grid = grid_in(default_window_size, 1.0, 256);
    // Cores 0 to 11 hold 80 to 91 and cores 12 to 30 hold 50. Both limits are inclusive, so 80.0
    // and 50.0 are counted and the 49.9 of core 31 is not: 12, then 31 - 12 = 19.
    for (size_t core = 0; core < 12; ++core) grid.core_value[core] = 80.0 + core;
    for (size_t core = 12; core < 31; ++core) grid.core_value[core] = 50.0;
    grid.core_value[31] = 49.9;
    EXPECT_EQ(core_grid_title_line(grid, CellForm::tile),
              "256 cores: 12 over 80 %, 19 more over 50 %");
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full), "CPU cores");
    grid.core_value[137] = 87.4;
    grid.pointed_core = 137;
    // \xB7 is the middle dot in Latin-1. The space after it matters: a hex escape takes in all the
    // hex digits that follow, and the C of the core's name is one.
    EXPECT_EQ(core_grid_title_line(grid, CellForm::tile), "CPU cores \xB7 C137  87%");
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full), "CPU cores \xB7 C137  87%");
    grid.pointed_core = 256;  // no such core
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full), "CPU cores");
}

TEST(CoreGridForms, ThePointedCoresSplitFollowsItsShareAndShortensFromTheRight) {
    XCoreGrid grid = grid_in(default_window_size, 1.0, 8);
    grid.core_value[3] = 87.0;
    grid.pointed_core = 3;
    // With core_kinds not yet filled there is no split to show, only the core's share.
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full), "CPU cores \xB7 C3  87%");
    grid.core_kinds.assign(8, CpuTimeShares{});
    // Each part is rounded on its own: 61.2, 19.6, 4.0 and 2.4 become 61, 20, 4 and 2.
    grid.core_kinds[3] = CpuTimeShares{.user = 61.2, .system = 19.6, .iowait = 4.0, .steal = 2.4};
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full),
              "CPU cores \xB7 C3  87%  user 61 sys 20 iowait 4 steal 2");

    grid.core_kinds[3] = CpuTimeShares{.user = 61.0, .system = 0.2, .iowait = 4.0, .steal = 0.0};
    // From the longest down: steal goes first, then sys, though it stands left of iowait, then
    // iowait, then user, and last the words CPU cores. The core and its share stay to the end.
    const std::vector<std::string> lines = {
        "CPU cores \xB7 C3  87%  user 61 sys 0 iowait 4 steal 0",
        "CPU cores \xB7 C3  87%  user 61 sys 0 iowait 4",
        "CPU cores \xB7 C3  87%  user 61 iowait 4",
        "CPU cores \xB7 C3  87%  user 61",
        "CPU cores \xB7 C3  87%",
        "C3  87%",
    };
    EXPECT_EQ(core_grid_title_line(grid, CellForm::full), lines.front());
    // A grid just wide enough for each line at the least title size shows
    // that line: every longer one is wider there.
    const CoreGridGeometry geometry = fitted(grid);
    const TextMetrics least = text_metrics(server_font(11, true));
    for (const std::string& line : lines) {
        // The 16 is for the margins beside the title. Each pass narrows the grid further, as the
        // lines grow shorter, while the geometry fitted at full width is reused.
        grid.x2 = grid.x1 + 16 + least.width(line) + least.overhang;
        EXPECT_EQ(fitted_title_line(grid, geometry, server_font).text, line);
    }
}

TEST(CoreGridForms, APointNamesTheCoreOfItsCellGapIncluded) {
    for (int cores : {8, 128, 256, 1024}) {
        SCOPED_TRACE(std::to_string(cores) + " cores");
        const XCoreGrid grid = grid_in(default_window_size, 1.0, cores);
        const CoreGridGeometry geometry = fitted(grid);
        const CoreGridLayout layout =
            core_grid_layout(grid, geometry, TextMetrics{}, TextMetrics{});
        for (size_t core : {size_t{0}, size_t{1}, static_cast<size_t>(cores - 1)}) {
            const CoreCell& cell = layout.cells[core];
            EXPECT_EQ(core_at(grid, geometry, cell.x, cell.y), static_cast<int>(core));
            EXPECT_EQ(core_at(grid, geometry, cell.x + cell.width / 2, cell.y + cell.height / 2),
                      static_cast<int>(core));
        }
        // The gap after the first cell still belongs to it.
        const CoreCell& first = layout.cells[0];
        EXPECT_EQ(core_at(grid, geometry, layout.cells[1].x - 1, first.y), 0);
        // Points left of the cells, in the header and outside the grid belong to no core, which is
        // -1.
        EXPECT_EQ(core_at(grid, geometry, grid.x1 + 1, first.y), -1);
        EXPECT_EQ(core_at(grid, geometry, first.x, grid.y1 + 2), -1);
        EXPECT_EQ(core_at(grid, geometry, grid.x2 + 10, grid.y2 + 10), -1);
    }
    // Past the last core of a row left part empty.
    const XCoreGrid seven = grid_in(default_window_size, 1.0, 7);
    const CoreGridGeometry geometry = fitted(seven);
    const CoreGridLayout layout = core_grid_layout(seven, geometry, TextMetrics{}, TextMetrics{});
    // Seven cores stand in four columns: 0 to 3 above, 4 to 6 below. The fourth place of the
    // second row would be core 7, which does not exist.
    EXPECT_EQ(core_at(seven, geometry, layout.cells[3].x, layout.cells[6].y + 2), -1);
}

// Without any font no label is drawn, yet the cells still fit their space:
// the near-square cells of a few cores, tiles for many.
TEST(CoreGridForms, WithoutFontsTheCellsStillFit) {
    // Answers each request for a font with null, whatever the size and weight.
    const FontSource no_fonts = [](int, bool) -> const XFontStruct* { return nullptr; };
    const XCoreGrid few = grid_in(default_window_size, 1.0, 8);
    EXPECT_EQ(fitted_core_grid_geometry(few, no_fonts), core_grid_geometry(few));
    const XCoreGrid many = grid_in(default_window_size, 1.0, 1024);
    EXPECT_EQ(fitted_core_grid_geometry(many, no_fonts).form, CellForm::tile);
}
