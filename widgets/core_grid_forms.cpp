#include "widgets/core_grid_forms.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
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
    int widest_number = 0;  // the last core's number alone
};

// Every bold label size within the grid's limits, largest first, measured.
// A widest label of 0 stands for labels that are not drawn, for want of
// any font.
std::vector<LabelFont> label_fonts(const XCoreGrid& grid, const FontSource& fonts) {
    const std::string widest = widest_core_label(grid.core_count);
    const std::string number = std::to_string(std::max(grid.core_count, 1) - 1);
    std::vector<LabelFont> measured;
    const int largest = static_cast<int>(std::lround(16 * text_scale(grid, core_grid_needs.place)));
    const int smallest = scaled(grid, 11);
    for (int size = largest; size >= smallest; --size) {
        const XFontStruct* font = fonts(size, true);
        const TextMetrics metrics = text_metrics(font);
        // Without a font no label is drawn: it takes no width, and the
        // layout's fallback height.
        if (font == nullptr) {
            measured.push_back(LabelFont{size, metrics.ascent, metrics.descent, 0, 0});
            continue;
        }
        measured.push_back(LabelFont{size, metrics.ascent, metrics.descent,
                                     metrics.width(widest) + metrics.overhang,
                                     metrics.width(number) + metrics.overhang});
    }
    return measured;
}

// The sizes a shape gives its cells and their labels, in each form.
struct Candidate {
    GridShape shape;
    int cell_width = 0;
    int cell_height = 0;
};

// The area the cells of a form spread over, each cell's pitch running from
// its outline to the next one's: inside the near-square layout's margins
// for full, label and number cells; for tiles clear of the card's rounded
// corners as the outlines of full cells are, and of the rows' numbers at
// their left.
Rect cell_area(const XCoreGrid& grid, int header_height, CellForm form, int row_label_width) {
    auto px = [&grid](int length) { return scaled(grid, length); };
    const int top = grid.y1 + header_height;
    if (form != CellForm::tile)
        return Rect{grid.x1 + px(4), top + px(4), grid.x2 - grid.x1 - px(8), grid.y2 - top - px(8)};
    return Rect{grid.x1 + px(4) + row_label_width, top + px(4),
                grid.x2 - grid.x1 - px(12) - row_label_width, grid.y2 - top - px(12)};
}

Candidate cells_of(const XCoreGrid& grid, int header_height, GridShape shape, CellForm form,
                   int row_label_width = 0) {
    const Rect area = cell_area(grid, header_height, form, row_label_width);
    return Candidate{shape, area.width / shape.columns, area.height / shape.rows};
}

// The label size of the rows' numbers beside tiles, and the margin they
// take: the least label size, where the widest number takes no more than an
// eighth of the grid's width; 0 without.
struct RowNumbers {
    int size = 0;
    int width = 0;
};
RowNumbers row_numbers(const XCoreGrid& grid, const std::vector<LabelFont>& fonts) {
    if (fonts.empty() || fonts.back().widest_number == 0) return {};
    const LabelFont& font = fonts.back();
    const int width = font.widest_number + scaled(grid, 6);
    if (8 * width > grid.x2 - grid.x1) return {};
    return RowNumbers{font.size, width};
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

// The number form: the number 3 pixels in, ending 2 pixels short of the
// outline's right side, over a bar as in the label form.
bool number_bar_fits(const XCoreGrid& grid, const Candidate& cell, const LabelFont& font) {
    auto px = [&grid](int length) { return scaled(grid, length); };
    return px(3) + font.widest_number <= cell.cell_width - px(4) - px(2) &&
           px(7) + font.ascent + font.descent <= cell.cell_height - px(4);
}

bool form_fits(const XCoreGrid& grid, const Candidate& cell, CellForm form, const LabelFont& font) {
    if (form == CellForm::full) return full_cell_fits(grid, cell, font);
    if (form == CellForm::label_bar) return label_bar_fits(grid, cell, font);
    return number_bar_fits(grid, cell, font);
}

// The largest label size, at most the one the cell's height asks for, that
// the form can hold; 0 when none.
int label_size_for(const XCoreGrid& grid, const Candidate& cell, CellForm form,
                   const std::vector<LabelFont>& fonts) {
    const int asked =
        scaled_font_size(0.1, cell.cell_height, 11, 16, text_scale(grid, core_grid_needs.place));
    for (const LabelFont& font : fonts) {
        if (font.size > asked) continue;
        if (form_fits(grid, cell, form, font)) return font.size;
    }
    return 0;
}

CoreGridGeometry geometry_of(const XCoreGrid& grid, const CoreGridGeometry& part,
                             const Candidate& cell, CellForm form, int label_size,
                             int row_label_width = 0) {
    CoreGridGeometry geometry = part;
    geometry.shape = cell.shape;
    geometry.cell_width = cell.cell_width;
    geometry.cell_height = cell.cell_height;
    geometry.label_size = label_size;
    geometry.form = form;
    if (form == CellForm::number_bar || form == CellForm::tile) {
        geometry.area = cell_area(grid, part.header_height, form, row_label_width);
        geometry.row_label_width = row_label_width;
    }
    return geometry;
}

// Columns that a pattern over every eighth core, or over each package's
// processors, keeps straight: a multiple of 8 (or of the package), where
// the grid has two rows of them at least.
bool aligned_columns(const XCoreGrid& grid, int columns, int cells) {
    const int unit = grid.package_processors > 1 ? grid.package_processors : 8;
    return cells >= 2 * unit && columns % unit == 0;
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
        return geometry_of(grid, part, near_square, CellForm::full, size);

    const int cells = std::max(grid.core_count, 1);
    const RowNumbers numbers = row_numbers(grid, labels);
    CoreGridGeometry best;
    std::tuple<int, bool, int, int, int> best_score{-1, false, 0, 0, 0};
    for (int columns = 1; columns <= cells; ++columns) {
        const int rows = (cells + columns - 1) / columns;
        // Only the fewest columns for each number of rows: more would
        // leave a column empty.
        if ((columns - 1) * rows >= cells) continue;
        const GridShape shape{columns, rows};
        for (CellForm form :
             {CellForm::full, CellForm::label_bar, CellForm::number_bar, CellForm::tile}) {
            const bool tile = form == CellForm::tile;
            const Candidate cell =
                cells_of(grid, part.header_height, shape, form, tile ? numbers.width : 0);
            int size = tile ? numbers.size : 0;
            if (!tile) {
                size = label_size_for(grid, cell, form, labels);
                if (size == 0) continue;
            }
            // The richest form first, then columns that keep every eighth
            // core in one column, then the largest label, the squarest
            // cells and the fewest left empty.
            const int rank = 3 - static_cast<int>(form);
            const std::tuple<int, bool, int, int, int> score{
                rank, aligned_columns(grid, columns, cells), size,
                std::min(cell.cell_width, cell.cell_height), -(columns * rows - cells)};
            if (score > best_score) {
                best_score = score;
                best = geometry_of(grid, part, cell, form, size, tile ? numbers.width : 0);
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

// The pointed core's line followed by its split by kind, then shorter
// lines: the kinds that read 0 left out from the right, then the others
// from the right, then the line alone.
void add_split_lines(std::vector<std::string>& lines, const std::string& line,
                     const CpuTimeShares& kinds) {
    struct Kind {
        const char* name;
        double share;
    };
    std::vector<Kind> shown{{"user", kinds.user},
                            {"sys", kinds.system},
                            {"iowait", kinds.iowait},
                            {"steal", kinds.steal}};
    auto text_of = [&] {
        std::string text = line + " ";
        for (const Kind& kind : shown) text += format_text(31, " %s %.0f", kind.name, kind.share);
        return text;
    };
    auto reads_zero = [](const Kind& kind) { return !(kind.share >= 0.5); };
    while (!shown.empty()) {
        lines.push_back(text_of());
        const auto last_zero = std::find_if(shown.rbegin(), shown.rend(), reads_zero);
        shown.erase(last_zero != shown.rend() ? std::next(last_zero).base() : shown.end() - 1);
    }
}

// The title lines to try, the one to show first, shorter ones after it.
std::vector<std::string> title_lines(const XCoreGrid& grid, CellForm form) {
    const size_t cores = shown_cores(grid);
    if (grid.pointed_core >= 0 && static_cast<size_t>(grid.pointed_core) < cores) {
        const size_t core = static_cast<size_t>(grid.pointed_core);
        const std::string label = core_label(core, grid.core_value[core]);
        const std::string line = grid.title + " \xB7 " + label;
        std::vector<std::string> lines;
        if (core < grid.core_kinds.size()) add_split_lines(lines, line, grid.core_kinds[core]);
        lines.insert(lines.end(), {line, label});
        return lines;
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
    if (geometry.area.width > 0 && geometry.area.height > 0) {
        const Rect& area = geometry.area;
        const int column = spread_index(area.width, geometry.shape.columns, x - area.x);
        const int row = spread_index(area.height, geometry.shape.rows, y - area.y);
        if (column < 0 || row < 0) return -1;
        const size_t core = static_cast<size_t>(row) * geometry.shape.columns + column;
        return core < shown_cores(grid) ? static_cast<int>(core) : -1;
    }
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

TitleLine drawn_title_line(const XCoreGrid& grid, const CoreGridGeometry& geometry,
                           const FontSource& fonts) {
    if (grid.pointed_core >= 0) return fitted_title_line(grid, geometry, fonts);
    std::string line = core_grid_title_line(grid, geometry.form);
    const int size = title_line_size(grid, geometry, line, fonts);
    return TitleLine{std::move(line), size};
}

void fit_fonts(const XCoreGrid& grid, const FontSource& fonts) {
    const CoreGridGeometry sizes = fitted_core_grid_geometry(grid, fonts);
    fonts(drawn_title_line(grid, sizes, fonts).size, true);
    fonts(sizes.label_size, true);
}
