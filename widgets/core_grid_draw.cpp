#include <X11/Xlib.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "kit/frame_clip.hpp"
#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// Where a cell's pixels other than its sparkline's can lie: its outline,
// its label and its centre line.
FillRect cell_frame_reach(const XCoreGrid& grid, const CoreCell& cell, const TextMetrics& label) {
    const int thin = thin_line_width(grid) / 2 + 1;
    FillRect reach{cell.x - thin, cell.y - thin, cell.width + 2 * thin + 1,
                   cell.height + 2 * thin + 1};
    if (!cell.label.empty())
        reach = box_holding(reach, text_box(label, cell.label_x, cell.label_baseline, cell.label));
    return box_holding(reach, FillRect{cell.box_x - thin, cell.centre_y - thin,
                                       cell.box_width + 2 * thin + 1, 2 * thin + 1});
}

void draw_cell(const XCoreGrid& grid, Drawable target, const CoreCell& cell,
               XFontStruct* label_font) {
    Display* display = grid.display;
    XSetForeground(display, grid.gc, widget_pixel(grid, grid.muted_rgb));
    outline_widget_rect(grid, target, FillRect{cell.x, cell.y, cell.width, cell.height},
                        thin_line_width(grid));
    draw_text(grid, target, label_font, cell.level, cell.label_x, cell.label_baseline, cell.label);
    XSetForeground(display, grid.gc, widget_pixel(grid, grid.grid_rgb));
    draw_widget_hline(grid, target, cell.box_x, cell.box_x + cell.box_width, cell.centre_y);
    draw_widget_polyline(grid, target, cell.level, cell.sparkline);
}

// Drawn again in part, each cell the part meets is drawn under the part's
// rectangles near it, found row by row: a grid of many small cells under a
// part of as many rectangles would otherwise test, and have the server
// clip, every line against all of them. A sparkline's points are worked
// out only for the cells drawn, where a box of its samples' range cannot
// tell.
void draw_cells_in_part(const XCoreGrid& grid, Drawable target, const CoreGridGeometry& geometry,
                        XFontStruct* label_font) {
    const TextMetrics label = text_metrics(label_font);
    const int line_width = scaled(grid, 2);
    const size_t count = grid.core_history.size();  // counted by the draw
    std::vector<CoreCell> cells;
    std::vector<FillRect> frames, reaches;
    cells.reserve(count);
    frames.reserve(count);
    reaches.reserve(count);
    for (size_t j = 0; j < count; ++j) {
        CoreCell& cell = cells.emplace_back(core_cell_outline(grid, geometry, label, j));
        frames.push_back(cell_frame_reach(grid, cell, label));
        std::optional<FillRect> points = sparkline_bounds(grid, j, cell);
        if (!points) {
            lay_out_sparkline(grid, j, cell);
            points = box_of_points(cell.sparkline);
        }
        reaches.push_back(
            points->width == 0
                ? frames.back()
                : box_holding(frames.back(), grown(*points, farthest_join_reach(line_width))));
    }
    for (size_t first = 0; first < count;) {
        size_t past_row = first;
        FillRect row = reaches[first];
        for (; past_row < count && cells[past_row].y == cells[first].y; ++past_row)
            row = box_holding(row, reaches[past_row]);
        FrameClipWithin near_row(x_rectangle(row));
        for (size_t j = first; j < past_row; ++j) {
            if (!frame_clip()->meets(x_rectangle(reaches[j]))) continue;
            CoreCell& cell = cells[j];
            if (cell.sparkline.empty()) lay_out_sparkline(grid, j, cell);
            // Narrowed to where the cell really draws: fewer rectangles.
            const FillRect reach =
                cell.sparkline.empty()
                    ? frames[j]
                    : box_holding(frames[j], polyline_box(cell.sparkline, line_width));
            FrameClipWithin near_cell(x_rectangle(reach));
            clip_to_widget(grid);
            draw_cell(grid, target, cell, label_font);
        }
        first = past_row;
    }
}

// The grid's geometry in its space, its title line and its two fonts.
struct GridFonts {
    CoreGridGeometry geometry;
    std::string title_line;
    XFontStruct* title;
    XFontStruct* label;
};

GridFonts grid_fonts(const XCoreGrid& grid, const Style& style) {
    const FontSource fonts = widget_fonts(grid, style);
    GridFonts chosen{fitted_core_grid_geometry(grid, fonts), {}, nullptr, nullptr};
    chosen.title_line = core_grid_title_line(grid, chosen.geometry.form);
    chosen.title =
        widget_font(grid.display, style,
                    title_line_size(grid, chosen.geometry, chosen.title_line, fonts), true);
    chosen.label = widget_font(grid.display, style, chosen.geometry.label_size, true);
    return chosen;
}

// The tracks in one request, then the fills of each level in one.
void draw_filled_parts(const XCoreGrid& grid, Drawable target, const std::vector<CoreCell>& cells) {
    auto fill_all = [&](Rgb rgb, auto&& take) {
        std::vector<XRectangle> rectangles;
        for (const CoreCell& cell : cells)
            if (const FillRect* rect = take(cell); rect && rect->width > 0 && rect->height > 0)
                rectangles.push_back(x_rectangle(*rect));
        if (rectangles.empty()) return;
        XSetForeground(grid.display, grid.gc, widget_pixel(grid, rgb));
        XFillRectangles(grid.display, target, grid.gc, rectangles.data(),
                        static_cast<int>(rectangles.size()));
    };
    fill_all(grid.grid_rgb, [](const CoreCell& cell) { return &cell.track; });
    for (double value : {0.0, 50.0, 80.0}) {
        const Rgb level = level_color(value);
        fill_all(level, [&level](const CoreCell& cell) {
            return cell.level == level ? &cell.fill : nullptr;
        });
    }
}

// The label form's cells: outlines, labels, then their bars.
void draw_label_cells(const XCoreGrid& grid, Drawable target, const std::vector<CoreCell>& cells,
                      XFontStruct* label_font) {
    XSetForeground(grid.display, grid.gc, widget_pixel(grid, grid.muted_rgb));
    for (const CoreCell& cell : cells)
        outline_widget_rect(grid, target, FillRect{cell.x, cell.y, cell.width, cell.height},
                            thin_line_width(grid));
    for (const CoreCell& cell : cells)
        draw_text(grid, target, label_font, cell.level, cell.label_x, cell.label_baseline,
                  cell.label);
    draw_filled_parts(grid, target, cells);
}

}  // namespace

namespace {

// Everything of the grid but its figures.
auto setup_of(const XCoreGrid& grid) {
    return std::tie(static_cast<const WidgetHead&>(grid), grid.core_count, grid.history_length,
                    grid.bg_rgb, grid.use_bg_rgb, grid.grid_rgb, grid.muted_rgb);
}

bool counted(const XCoreGrid& grid) {
    return grid.core_history.size() == static_cast<size_t>(std::max(grid.core_count, 0)) &&
           grid.core_value.size() == grid.core_history.size();
}

}  // namespace

WidgetDamage core_grid_damage(const XCoreGrid& before, const XCoreGrid& after) {
    WidgetDamage damage;
    // As the draw will see it, its lists counted anew where they need it.
    std::optional<XCoreGrid> recounted;
    if (!counted(after)) {
        recounted = after;
        recounted->set_core_count(recounted->core_count);
    }
    const XCoreGrid& drawn = recounted ? *recounted : after;
    if (setup_of(before) != setup_of(drawn)) {
        damage.whole = true;
        return damage;
    }
    if (!drawn.visible) return damage;
    const GridFonts fonts = grid_fonts(drawn, widget_style(drawn));
    // Cells fitted to their space other than the near-square full ones,
    // and the title line of the tile form, change whole.
    if (!(fonts.geometry == core_grid_geometry(drawn))) {
        damage.whole = !(before == drawn);
        return damage;
    }
    add_core_grid_changes(before, drawn, text_metrics(fonts.label), scaled(drawn, 2), damage);
    return damage;
}

void XCoreGrid::draw() {
    draw(window);
}

void XCoreGrid::draw(Drawable target) {
    if (!visible) return;
    Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));
    clip_to_widget(*this);

    set_core_count(core_count);  // honours a count written straight into the record
    const GridFonts fonts = grid_fonts(*this, style);
    XFontStruct* title_font = fonts.title;
    XFontStruct* label_font = fonts.label;
    const CoreGridLayout header = core_grid_header(*this, text_metrics(title_font));

    Rgb text_rgb = widget_text_rgb(style);
    draw_text(*this, target, title_font, text_rgb, header.title_x, header.title_baseline,
              fonts.title_line);
    const bool near_square = fonts.geometry == header.geometry;
    if (frame_clip() == nullptr || !near_square) {
        const CoreGridLayout layout = core_grid_layout(
            *this, fonts.geometry, text_metrics(title_font), text_metrics(label_font));
        if (fonts.geometry.form == CellForm::tile) {
            draw_filled_parts(*this, target, layout.cells);
        } else if (fonts.geometry.form == CellForm::label_bar) {
            draw_label_cells(*this, target, layout.cells, label_font);
        } else {
            for (const CoreCell& cell : layout.cells) draw_cell(*this, target, cell, label_font);
        }
    } else {
        draw_cells_in_part(*this, target, header.geometry, label_font);
        clip_to_widget(*this);
    }

    finish_widget_frame(*this, target, style);
}
