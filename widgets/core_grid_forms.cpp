#include "widgets/core_grid_forms.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "kit/styles.hpp"

namespace {

// The label font at one size, with the width its widest label takes, ink
// included.
struct LabelFont {
    int size = 0;
    int ascent = 0;
    int descent = 0;
    int widest = 0;
};

// Every bold label size within the grid's limits, largest first, measured.
// A widest label of 0 stands for labels that are not drawn, for want of
// any font.
std::vector<LabelFont> label_fonts(const XCoreGrid& grid, const FontSource& fonts) {
    const std::string widest = widest_core_label(grid.core_count);
    std::vector<LabelFont> measured;
    const int largest = scaled(grid, 16);
    const int smallest = scaled(grid, 11);
    for (int size = largest; size >= smallest; --size) {
        const XFontStruct* font = fonts(size, true);
        const TextMetrics metrics = text_metrics(font);
        // Without a font no label is drawn: it takes no width, and the
        // layout's fallback height.
        if (font == nullptr) {
            measured.push_back(LabelFont{size, metrics.ascent, metrics.descent, 0});
            continue;
        }
        measured.push_back(LabelFont{size, metrics.ascent, metrics.descent,
                                     metrics.width(widest) + metrics.overhang});
    }
    return measured;
}

// The sizes a shape gives its cells and their labels, in each form.
struct Candidate {
    GridShape shape;
    int cell_width = 0;
    int cell_height = 0;
};

// Full and label cells share the near-square layout's pitch; tiles keep
// clear of the card's rounded corners as the outlines of full cells do.
Candidate cells_of(const XCoreGrid& grid, int header_height, GridShape shape, CellForm form) {
    const int inset = scaled(grid, form == CellForm::tile ? 12 : 8);
    const int width = grid.x2 - grid.x1 - inset;
    const int height = grid.y2 - grid.y1 - header_height - inset;
    return Candidate{shape, width / shape.columns, height / shape.rows};
}

// Whether a label of that font ends inside the cell's outline, short of its
// right side.
bool label_fits_across(const XCoreGrid& grid, const Candidate& cell, const LabelFont& font) {
    return scaled(grid, 5) + font.widest <= cell.cell_width - scaled(grid, 4);
}

// The full cell: the label above a sparkline box that, at its least height,
// still ends inside the outline.
bool full_cell_fits(const XCoreGrid& grid, const Candidate& cell, const LabelFont& font) {
    auto px = [&grid](int length) { return scaled(grid, length); };
    const int box_height = std::max(cell.cell_height - px(18) - font.size, px(6));
    return label_fits_across(grid, cell, font) &&
           font.ascent + font.descent + px(4) <= font.size + px(10) &&
           px(10) + font.size + box_height + px(1) <= cell.cell_height - px(5);
}

// The label form: the label and, under it, a bar at least two pixels high.
bool label_bar_fits(const XCoreGrid& grid, const Candidate& cell, const LabelFont& font) {
    auto px = [&grid](int length) { return scaled(grid, length); };
    return label_fits_across(grid, cell, font) &&
           px(7) + font.ascent + font.descent <= cell.cell_height - px(4);
}

// The largest label size, at most the one the cell's height asks for, that
// the form can hold; 0 when none.
int label_size_for(const XCoreGrid& grid, const Candidate& cell, CellForm form,
                   const std::vector<LabelFont>& fonts) {
    const int asked = scaled_font_size(0.1, cell.cell_height, 11, 16, grid.scale);
    for (const LabelFont& font : fonts) {
        if (font.size > asked) continue;
        const bool fits = form == CellForm::full ? full_cell_fits(grid, cell, font)
                                                 : label_bar_fits(grid, cell, font);
        if (fits) return font.size;
    }
    return 0;
}

CoreGridGeometry geometry_of(const CoreGridGeometry& part, const Candidate& cell, CellForm form,
                             int label_size) {
    CoreGridGeometry geometry = part;
    geometry.shape = cell.shape;
    geometry.cell_width = cell.cell_width;
    geometry.cell_height = cell.cell_height;
    geometry.label_size = label_size;
    geometry.form = form;
    return geometry;
}

}  // namespace

std::string widest_core_label(int cores) {
    return core_label(static_cast<size_t>(std::max(cores, 1) - 1), 100.0);
}

CoreGridGeometry fitted_core_grid_geometry(const XCoreGrid& grid, const FontSource& fonts) {
    const CoreGridGeometry part = core_grid_geometry(grid);
    const std::vector<LabelFont> labels = label_fonts(grid, fonts);
    const Candidate near_square = cells_of(grid, part.header_height, part.shape, CellForm::full);
    if (int size = label_size_for(grid, near_square, CellForm::full, labels))
        return geometry_of(part, near_square, CellForm::full, size);

    const int cells = std::max(grid.core_count, 1);
    CoreGridGeometry best;
    std::tuple<int, int, int, int> best_score{-1, 0, 0, 0};
    for (int columns = 1; columns <= cells; ++columns) {
        const int rows = (cells + columns - 1) / columns;
        // Only the fewest columns for each number of rows: more would
        // leave a column empty.
        if ((columns - 1) * rows >= cells) continue;
        const GridShape shape{columns, rows};
        for (CellForm form : {CellForm::full, CellForm::label_bar, CellForm::tile}) {
            const Candidate cell = cells_of(grid, part.header_height, shape, form);
            int size = 0;
            if (form != CellForm::tile) {
                size = label_size_for(grid, cell, form, labels);
                if (size == 0) continue;
            }
            const int rank = form == CellForm::full ? 2 : form == CellForm::label_bar ? 1 : 0;
            const std::tuple<int, int, int, int> score{
                rank, size, std::min(cell.cell_width, cell.cell_height), -(columns * rows - cells)};
            if (score > best_score) {
                best_score = score;
                best = geometry_of(part, cell, form, size);
            }
            break;  // the richest form this shape holds
        }
    }
    return best;
}

namespace {

size_t shown_cores(const XCoreGrid& grid) {
    return std::min({static_cast<size_t>(std::max(grid.core_count, 0)), grid.core_value.size(),
                     grid.core_history.size()});
}

// The title lines to try, the one to show first, shorter ones after it.
std::vector<std::string> title_lines(const XCoreGrid& grid, CellForm form) {
    const size_t cores = shown_cores(grid);
    if (grid.pointed_core >= 0 && static_cast<size_t>(grid.pointed_core) < cores) {
        const size_t core = static_cast<size_t>(grid.pointed_core);
        const std::string label = core_label(core, grid.core_value[core]);
        return {grid.title + " \xB7 " + label, label};
    }
    if (form != CellForm::tile) return {grid.title};
    // Each core is counted at its own level alone, so the two figures add up.
    int over_80 = 0, from_50 = 0;
    for (size_t core = 0; core < cores; ++core) {
        const double value = grid.core_value[core];
        over_80 += value >= 80.0;
        from_50 += value >= 50.0 && value < 80.0;
    }
    return {
        format_text(79, "%zu cores: %d over 80 %%, %d more over 50 %%", cores, over_80, from_50),
        format_text(79, "%zu cores: %d over 80 %%", cores, over_80), grid.title};
}

}  // namespace

std::string core_grid_title_line(const XCoreGrid& grid, CellForm form) {
    return title_lines(grid, form).front();
}

TitleLine fitted_title_line(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                            const FontSource& fonts) {
    const std::vector<std::string> lines = title_lines(grid, geometry.form);
    for (const std::string& line : lines)
        if (int size = title_line_size(grid, geometry, line, fonts)) return TitleLine{line, size};
    return TitleLine{lines.front(), 0};
}

int title_line_size(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                    const std::string& line, const FontSource& fonts) {
    const int room = grid.x2 - grid.x1 - 2 * scaled(grid, 8);
    return fitting_font_size(
        fonts, geometry.title_size, scaled(grid, 11), true,
        [&](const TextMetrics& font) { return font.width(line) + font.overhang <= room; });
}

int core_at(const XCoreGrid& grid, const CoreGridGeometry& geometry, int x, int y) {
    if (geometry.cell_width <= 0 || geometry.cell_height <= 0) return -1;
    const int left = grid.x1 + scaled(grid, 4);
    const int top = grid.y1 + geometry.header_height + scaled(grid, 4);
    if (x < left || y < top) return -1;
    const int column = (x - left) / geometry.cell_width;
    const int row = (y - top) / geometry.cell_height;
    if (column >= geometry.shape.columns || row >= geometry.shape.rows) return -1;
    const size_t core = static_cast<size_t>(row) * geometry.shape.columns + column;
    return core < shown_cores(grid) ? static_cast<int>(core) : -1;
}

int core_under(const XCoreGrid& grid, int x, int y) {
    if (x < grid.x1 || x >= grid.x2 || y < grid.y1 || y >= grid.y2) return -1;
    return core_at(grid, fitted_core_grid_geometry(grid, widget_fonts(grid, widget_style(grid))), x,
                   y);
}

void fit_fonts(const XCoreGrid& grid, const FontSource& fonts) {
    const CoreGridGeometry sizes = fitted_core_grid_geometry(grid, fonts);
    const std::string line = core_grid_title_line(grid, sizes.form);
    fonts(title_line_size(grid, sizes, line, fonts), true);
    fonts(sizes.label_size, true);
}
