#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "kit/rect.hpp"
#include "kit/rgb.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/time_by_kind.hpp"
#include "widgets/widget_text.hpp"

// The numbers the grid is drawn with, from its record and its fonts.

// Green below 50, amber below 80, red from 80.
Rgb level_color(double value);

struct GridShape {
    int columns = 1;
    int rows = 1;

    friend bool operator==(const GridShape&, const GridShape&) = default;
};

// Near-square, never more than twice as many columns as rows, as few empty
// cells as that allows. Filled row by row.
GridShape grid_shape(int cells);

// What every cell of the grid shows: its label and sparkline; its label
// over a bar of its value, where a sparkline would have no room; the core's
// number alone over the bar, where the label does not fit across; or a tile
// of its level's colour filled to its value, where no number fits, with
// the number of each row's first core at the row's left where that fits.
enum class CellForm { full, label_bar, number_bar, tile };

// The cells' sizes and the font sizes that follow from them. The cell's
// size is its pitch: outline and gap in the full and label forms, the tile
// and its one-pixel gap in the tile form, whose label size is that of the
// rows' numbers (0 without them). The number and tile forms spread their
// cells over the whole area, `area` (the pitch is then the least one, the
// cells one pixel wider where the area's width or height does not divide),
// and the tiles leave the rows' numbers `row_label_width` at the left.
struct CoreGridGeometry {
    int title_size = 0;
    int header_height = 0;
    GridShape shape;
    int cell_width = 0;
    int cell_height = 0;
    int label_size = 0;
    CellForm form = CellForm::full;
    Rect area;
    int row_label_width = 0;

    friend bool operator==(const CoreGridGeometry&, const CoreGridGeometry&) = default;
};
// The near-square shape of full cells and the label size of their height,
// known before any font is loaded (core_grid_forms.hpp fits them to the
// fonts).
CoreGridGeometry core_grid_geometry(const XCoreGrid& grid);

// "C<core>  <value>%", the value as "%.0f" prints it, at most 31 characters.
std::string core_label(size_t core, double value);

// One core's cell, ready to be drawn.
struct CoreCell {
    int x = 0, y = 0, width = 0, height = 0;  // outline
    std::string label;
    int label_x = 0, label_baseline = 0;
    int box_x = 0, box_y = 0, box_width = 0, box_height = 0;  // sparkline box
    int centre_y = 0;
    std::vector<XPoint> sparkline;  // empty below two samples
    Rgb level;
    // The bar of the label form and the tile: a track in the grid colour,
    // filled in the level's colour to the value.
    Rect track;
    Rect fill;
    // With time by kind, the track's fill by kind in place of `fill`.
    std::vector<KindSegment> kind_fill;
};

// The number of a row's first core, at the row's left in the tile form.
struct RowLabel {
    std::string text;
    int x = 0;
    int baseline = 0;
};

struct CoreGridLayout {
    CoreGridGeometry geometry;
    int title_x = 0, title_baseline = 0;
    std::vector<CoreCell> cells;
    std::vector<RowLabel> row_labels;
};

// Everything a draw puts on the screen, given the geometry and the title
// and label fonts' metrics. The histories must already match core_count.
CoreGridLayout core_grid_layout(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                                const TextMetrics& title, const TextMetrics& label);
// The same in the near-square geometry of full cells.
CoreGridLayout core_grid_layout(const XCoreGrid& grid, const TextMetrics& title,
                                const TextMetrics& label);

// The geometry and the title's place, without the cells.
CoreGridLayout core_grid_header(const XCoreGrid& grid, const TextMetrics& title);

// The cell edges of a spread form: the `index`th of `count` parts of a
// length, from its start, each a whole number of pixels.
int spread_edge(int length, int count, int index);

// The part of `count` that holds `offset` within the length, or -1.
int spread_index(int length, int count, int offset);

// One core's cell in a grid of that geometry; the core must have a history
// and a value.
CoreCell core_cell(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                   const TextMetrics& label, size_t core);
