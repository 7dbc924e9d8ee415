#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// The pixels a cell is drawn in, allocated once per draw.
struct CellInk {
    unsigned long muted;
    unsigned long grid;
    Rgb panel;
    const XFontStruct* label_font;
    int thin;
    int wide;
};

// One core's cell of the full form: its outline, its label and its
// sparkline over the centre line, everything from the cell's layout.
// Its label and sparkline move into the list.
void add_cell(DisplayList& list, const XCoreGrid& grid, const CellInk& ink, CoreCell& cell) {
    const unsigned long level = widget_pixel(grid, cell.level);
    add_outline(list, ink.muted, Rect{cell.x, cell.y, cell.width, cell.height}, ink.thin);
    add_text(list, level, ink.label_font, cell.label_x, cell.label_baseline, std::move(cell.label));
    add_line(list, ink.grid, cell.box_x, cell.centre_y, cell.box_x + cell.box_width, cell.centre_y,
             ink.thin);
    add_polyline(list, level, std::move(cell.sparkline), ink.wide);
}

// The bars of the label form and the tiles: every track, then the fills of
// each level (or each kind) together, so that Xlib sends each colour's in one request.
void add_filled_parts(DisplayList& list, const XCoreGrid& grid, const CellInk& ink,
                      const std::vector<CoreCell>& cells) {
    auto shown = [](const Rect& rect) { return rect.width > 0 && rect.height > 0; };
    const unsigned long track =
        grid.by_kind ? widget_pixel(grid, kind_track_rgb(grid.grid_rgb, ink.panel)) : ink.grid;
    for (const CoreCell& cell : cells)
        if (shown(cell.track)) add_fill(list, track, cell.track);
    if (grid.by_kind) {
        const KindColours& kinds = grid.kind_colours;
        for (Rgb rgb : {kinds.user, kinds.system, kinds.steal, kinds.iowait}) {
            const unsigned long pixel = widget_pixel(grid, rgb);
            for (const CoreCell& cell : cells)
                for (const KindSegment& segment : cell.kind_fill)
                    if (segment.rgb == rgb) add_fill(list, pixel, segment.rect);
        }
        return;
    }
    for (double value : {0.0, 50.0, 80.0}) {
        const Rgb level = level_color(value);
        const unsigned long pixel = widget_pixel(grid, level);
        for (const CoreCell& cell : cells)
            if (cell.level == level && shown(cell.fill)) add_fill(list, pixel, cell.fill);
    }
}

// The cells in the grid's form: full cells one by one; the label and number
// forms' outlines, labels, then their bars; tiles alone.
void add_cells(DisplayList& list, const XCoreGrid& grid, const CellInk& ink, CellForm form,
               std::vector<CoreCell>& cells) {
    if (form == CellForm::full) {
        for (CoreCell& cell : cells) add_cell(list, grid, ink, cell);
        return;
    }
    if (form == CellForm::label_bar || form == CellForm::number_bar) {
        for (const CoreCell& cell : cells)
            add_outline(list, ink.muted, Rect{cell.x, cell.y, cell.width, cell.height}, ink.thin);
        for (const CoreCell& cell : cells)
            add_text(list, widget_pixel(grid, cell.level), ink.label_font, cell.label_x,
                     cell.label_baseline, cell.label);
    }
    add_filled_parts(list, grid, ink, cells);
}

bool counted(const XCoreGrid& grid) {
    return grid.core_history.size() == static_cast<size_t>(std::max(grid.core_count, 0)) &&
           grid.core_value.size() == grid.core_history.size();
}

}  // namespace

void XCoreGrid::draw(DisplayList& list) const {
    if (!visible) return;
    if (!counted(*this)) {
        // A count written straight into the record: drawn as set_core_count
        // would leave it, the record itself left alone.
        XCoreGrid recounted = *this;
        recounted.set_core_count(core_count);
        recounted.draw(list);
        return;
    }
    const Style style = widget_style(*this);
    const Rgb panel = widget_fill(current_theme, bg_rgb, use_bg_rgb);
    const bool card = add_widget_panel(list, *this, style, panel);

    const FontSource font_source = widget_fonts(*this, style);
    const CoreGridGeometry geometry = fitted_core_grid_geometry(*this, font_source);
    const TitleLine title_line = drawn_title_line(*this, geometry, font_source);
    XFontStruct* title_font = widget_font(display, style, title_line.size, true);
    XFontStruct* label_font = widget_font(display, style, geometry.label_size, true);
    // Not const: its cells' labels and sparklines move into the list.
    CoreGridLayout layout =
        core_grid_layout(*this, geometry, text_metrics(title_font), text_metrics(label_font));
    add_text(list, widget_pixel(*this, widget_text_rgb(style)), title_font, layout.title_x,
             layout.title_baseline, title_line.text);
    const CellInk ink{
        widget_pixel(*this, muted_rgb), widget_pixel(*this, grid_rgb), panel, label_font,
        thin_line_width(*this),         wide_line_width(*this)};
    list.items.reserve(list.items.size() + 4 * layout.cells.size() + 1);
    add_cells(list, *this, ink, geometry.form, layout.cells);
    if (!layout.row_labels.empty()) {
        const unsigned long secondary = widget_pixel(*this, secondary_text_rgb());
        for (const RowLabel& row : layout.row_labels)
            add_text(list, secondary, label_font, row.x, row.baseline, row.text);
    }
    add_widget_outline(list, *this, style, card);
}
