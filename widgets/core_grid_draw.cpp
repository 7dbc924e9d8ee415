#include <X11/Xlib.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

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

// The grid's two fonts.
struct GridFonts {
    XFontStruct* title;
    XFontStruct* label;
};

GridFonts grid_fonts(const XCoreGrid& grid, const Style& style) {
    const CoreGridGeometry sizes = core_grid_geometry(grid);
    return GridFonts{widget_font(grid.display, style, sizes.title_size, true),
                     widget_font(grid.display, style, sizes.label_size, true)};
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
    const TextMetrics title = text_metrics(fonts.title);
    const TextMetrics label = text_metrics(fonts.label);
    add_core_grid_changes(core_grid_layout(before, title, label),
                          core_grid_layout(drawn, title, label), label, scaled(drawn, 2), damage);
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
    CoreGridLayout layout =
        core_grid_layout(*this, text_metrics(title_font), text_metrics(label_font));

    Rgb text_rgb = widget_text_rgb(style);
    draw_text(*this, target, title_font, text_rgb, layout.title_x, layout.title_baseline, title);
    for (const CoreCell& cell : layout.cells) draw_cell(*this, target, cell, label_font);

    finish_widget_frame(*this, target, style);
}
