#pragma once

#include <string>

#include "widgets/core_grid.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/widget_text.hpp"

// How the grid shows its cores in the space it has: its shape, the form of
// its cells and the size of their labels, chosen once for the whole grid
// from the texts measured with the fonts really loaded.

// The widest label a grid of that many cores can show: its last core at
// 100 %.
std::string widest_core_label(int cores);

// The grid's geometry in the space there is. Where the cells of the
// near-square shape hold their labels and sparklines, that shape and full
// cells, with the largest label size that fits; otherwise the shape whose
// cells take the richest form (full cells, then labels over bars, then
// tiles), with the largest label, then the squarest cells, then the fewest
// left empty.
CoreGridGeometry fitted_core_grid_geometry(const XCoreGrid& grid, const FontSource& fonts);

// The title line: the title; in the tile form, how many cores are at each
// level, each core counted once ("256 cores: 12 over 80 %, 19 more over
// 50 %"); with the pointer over a cell, the title, that core's label and
// its split by kind when the grid has one ("CPU cores \xB7 C3  87%  user 61
// sys 20 iowait 4 steal 2").
std::string core_grid_title_line(const XCoreGrid& grid, CellForm form);

// The largest title size, at most the geometry's, whose font shows the line
// within the grid's width; 0 when none does.
int title_line_size(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                    const std::string& line, const FontSource& fonts);

// The title line that fits, and its size: the line itself, else a shorter
// one (the pointed core's split with its kinds of 0 and then its last
// kinds left out, its label alone, the summary's busiest level, the
// title); size 0 when none fits.
struct TitleLine {
    std::string text;
    int size = 0;
};
TitleLine fitted_title_line(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                            const FontSource& fonts);

// The title line the grid draws: the fitted line under the pointer, which
// gives way to shorter ones; else the first line, at the size that fits.
TitleLine drawn_title_line(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                           const FontSource& fonts);

// The core whose cell (gap included) holds the window point, or -1.
int core_at(const XCoreGrid& grid, const CoreGridGeometry& geometry, int x, int y);

// The core under a window point in the grid as it is drawn, with the fonts
// of its style, or -1.
int core_under(const XCoreGrid& grid, int x, int y);

// The grid's font face: works out its fitted sizes through the source, then
// asks it for the fonts its draw takes at them, in the draw's order and
// weights. The fonts are loaded ahead of a frame by going through it.
void fit_fonts(const XCoreGrid& grid, const FontSource& fonts);
