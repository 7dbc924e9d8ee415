// The core grid drawn into a window on a real server and read back.

#include "tests/support/widget_window.hpp"

#include "kit/fonts.hpp"
#include "kit/panels.hpp"
#include "tests/support/whole_widget.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/dashboard_layout.hpp"

namespace {

// The colours expected for the levels, and white, which the window shows where nothing has been
// drawn.
const Rgb green{0, 170, 70};
const Rgb amber{200, 170, 0};
const Rgb red{210, 40, 30};
const Rgb white{255, 255, 255};

class CoreGridDrawing : public WidgetWindow {
  protected:
    XCoreGrid make_grid() { return make_core_grid(place(core_grid_needs.place)); }

    // Works out the layout again from the record and the fonts, so the tests probe pixels where
    // the drawing should have put things. The style's own font stands in when a fixed font is
    // missing; the probes hold only while this choice matches the drawing's.
    CoreGridLayout layout_of(const XCoreGrid& grid) {
        CoreGridGeometry geometry = core_grid_geometry(grid);
        const Style& style = styles_->styles[styles_->default_index];
        XFontStruct* title = fixed_font(display_, geometry.title_size, true);
        XFontStruct* label = fixed_font(display_, geometry.label_size, true);
        return core_grid_layout(grid, text_metrics(title ? title : style.font),
                                text_metrics(label ? label : style.font));
    }

    // The height at which a core's sparkline draws a value.
    static int height_of(const CoreCell& cell, double value) {
        // 100 lands on box_y, the top row; 0 lands on box_y + box_height, one row below the box's
        // last. In a box 80 high, 60 is 48 rows up from there.
        return cell.box_y + cell.box_height - int(value / 100.0 * cell.box_height);
    }
};

}  // namespace

TEST_F(CoreGridDrawing, CellsLabelsAndSparklinesInTheirColours) {
    XCoreGrid grid = make_grid();
    grid.use_bg_rgb = true;
    grid.bg_rgb = Rgb{240, 236, 230};
    grid.set_core_count(4);
    // Constant samples give the first three cores flat lines, which can be probed at a fixed
    // column; the fourth jumps from 0 to 100 halfway.
    for (int k = 0; k < 60; ++k) grid.push_samples({10.0, 60.0, 90.0, k < 30 ? 0.0 : 100.0});
    draw_whole(grid);
    auto image = capture();
    CoreGridLayout layout = layout_of(grid);
    const Style& style = styles_->styles[styles_->default_index];

    // Plain panel in the widget's own colour, outlined in the style's frame colour.
    EXPECT_EQ(image->at(grid.x1 + 2, grid.y1 + 2), grid.bg_rgb);
    EXPECT_EQ(image->at(grid.x1, grid.y1 + 150), style.frame_rgb);
    EXPECT_EQ(image->at(grid.x2, grid.y1 + 150), style.frame_rgb);
    EXPECT_EQ(image->at(grid.x1 + 300, grid.y2), style.frame_rgb);
    EXPECT_EQ(image->at(grid.x2 + 1, grid.y1 + 150), white);
    EXPECT_GT(image->count(style.text_rgb, layout.title_x, grid.y1, 80, 19), 0) << "no title";

    const Rgb levels[4] = {green, amber, red, red};
    const double latest[4] = {10.0, 60.0, 90.0, 100.0};
    for (int core = 0; core < 4; ++core) {
        const CoreCell& cell = layout.cells[core];
        SCOPED_TRACE("core " + std::to_string(core));
        EXPECT_EQ(image->at(cell.x, cell.y + 60), grid.muted_rgb);
        EXPECT_EQ(image->at(cell.x + cell.width, cell.y + 60), grid.muted_rgb);
        EXPECT_EQ(image->at(cell.x + 60, cell.y + cell.height), grid.muted_rgb);
        // The counted rows stop short of box_y, so a sparkline of the same colour can't pass for
        // the label.
        EXPECT_GT(image->count(levels[core], cell.label_x, cell.y + 1, 90, cell.box_y - cell.y - 2),
                  10)
            << "label not in the level colour";
        EXPECT_EQ(image->at(cell.box_x + cell.box_width - 8, height_of(cell, latest[core])),
                  levels[core]);
    }
    // The centre line shows where no sparkline crosses it.
    const CoreCell& quiet = layout.cells[0];
    // At 10 % this core's line runs far below the centre, so nothing covers the centre line here.
    EXPECT_EQ(image->at(quiet.box_x + 20, quiet.centre_y), grid.grid_rgb);
    // The whole line takes the colour of the latest value, its idle half too.
    const CoreCell& jump = layout.cells[3];
    EXPECT_EQ(image->at(jump.box_x + 20, height_of(jump, 0.0)), red);

    // A GC keeps its settings between calls, so a wide line or a level colour left in it would
    // show in whatever is drawn with it next.
    XGCValues left = gc_values(display_, gc_);
    EXPECT_EQ(left.line_width, 1);
    EXPECT_EQ(left.foreground, style.frame_pixel);
}

TEST_F(CoreGridDrawing, ASingleSampleShowsLabelAndCentreLineOnly) {
    XCoreGrid grid = make_grid();
    grid.set_core_count(2);
    grid.push_samples({30.0, 30.0});
    draw_whole(grid);
    auto image = capture();
    CoreGridLayout layout = layout_of(grid);
    const CoreCell& cell = layout.cells[0];
    EXPECT_GT(image->count(green, cell.label_x, cell.y + 1, 90, cell.box_y - cell.y - 2), 10);
    // A line needs two points. The 2 extra rows take in the row below the box, where a value of 0
    // would be drawn.
    EXPECT_EQ(image->count(green, cell.box_x, cell.box_y, cell.box_width, cell.box_height + 2), 0);
    EXPECT_EQ(image->at(cell.box_x + cell.box_width / 2, cell.centre_y), grid.grid_rgb);
}

TEST_F(CoreGridDrawing, AHiddenGridDrawsNothing) {
    XCoreGrid grid = make_grid();
    grid.visible = false;
    draw_whole(grid);
    auto image = capture();
    // The area starts 2 pixels outside the grid, so an outline on its edge would be noticed too.
    EXPECT_EQ(image->count(white, grid.x1 - 2, grid.y1 - 2, 644, 304), 644 * 304);
}

TEST_F(CoreGridDrawing, ACountChangedBehindItsBackIsDrawnAsIfRepaired) {
    XCoreGrid grid = make_grid();
    // Setting the field directly skips set_core_count, so the history still has its 8 entries
    // while the count says 3.
    grid.core_count = 3;
    draw_whole(grid);
    // Drawing changes nothing in the record.
    EXPECT_EQ(grid.core_history.size(), 8u);
    auto image = capture();
    // The image is already taken; the count is repaired now only to work out where three cells
    // should lie.
    grid.set_core_count(3);
    CoreGridLayout layout = layout_of(grid);
    ASSERT_EQ(layout.cells.size(), 3u);
    EXPECT_EQ(image->at(layout.cells[2].x, layout.cells[2].y + 10), grid.muted_rgb);
}

TEST_F(CoreGridDrawing, AThemedGridTakesTheThemeColoursOnACard) {
    // The theme comes first because the grid takes its colours when it is made.
    use_theme("dracula");
    XCoreGrid grid = make_grid();
    EXPECT_EQ(grid.muted_rgb, to_rgb(current_theme->muted));
    EXPECT_EQ(grid.grid_rgb, to_rgb(current_theme->border));
    grid.set_core_count(2);
    for (int k = 0; k < 60; ++k) grid.push_samples({10.0, 95.0});
    draw_whole(grid);
    auto image = capture();
    CoreGridLayout layout = layout_of(grid);
    const Style& style = styles_->styles[styles_->default_index];

    EXPECT_FALSE(panel_was_card) << "the card's flag is left set";
    // A card has rounded corners of its own: no square outline over them.
    EXPECT_NE(image->at(grid.x1, grid.y1), style.frame_rgb);
    EXPECT_NE(image->at(grid.x2, grid.y2), style.frame_rgb);
    const CoreCell& cell = layout.cells[1];
    EXPECT_EQ(image->at(cell.x, cell.y + 60), grid.muted_rgb);
    EXPECT_EQ(image->at(layout.cells[0].box_x + 20, layout.cells[0].centre_y), grid.grid_rgb);
    EXPECT_EQ(image->at(cell.box_x + 40, height_of(cell, 95.0)), red);
    EXPECT_GT(image->count(to_rgb(current_theme->text), layout.title_x, grid.y1, 80, 19), 0);
}
