#include <X11/Xlib.h>

#include <algorithm>

#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

void draw_cell(const XCoreGrid& grid, Drawable target, const CoreCell& cell,
               XFontStruct* label_font) {
    Display* display = grid.display;
    XSetForeground(display, grid.gc, widget_pixel(grid, grid.muted_rgb));
    XDrawRectangle(display, target, grid.gc, cell.x, cell.y,
                   static_cast<unsigned>(std::max(cell.width, 0)),
                   static_cast<unsigned>(std::max(cell.height, 0)));
    draw_text(grid, target, label_font, cell.level, cell.label_x, cell.label_baseline, cell.label);
    XSetForeground(display, grid.gc, widget_pixel(grid, grid.grid_rgb));
    XDrawLine(display, target, grid.gc, cell.box_x, cell.centre_y, cell.box_x + cell.box_width,
              cell.centre_y);
    draw_widget_polyline(grid, target, cell.level, cell.sparkline);
}

}  // namespace

void XCoreGrid::draw() {
    draw(window);
}

void XCoreGrid::draw(Drawable target) {
    if (!visible) return;
    Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, widget_fill(current_theme, bg_rgb, use_bg_rgb));
    clip_to_widget(*this);

    set_core_count(core_count);  // honours a count written straight into the record
    CoreGridGeometry sizes = core_grid_geometry(*this);
    XFontStruct* title_font = widget_font(display, style, sizes.title_size, true);
    XFontStruct* label_font = widget_font(display, style, sizes.label_size, true);
    CoreGridLayout layout =
        core_grid_layout(*this, text_metrics(title_font), text_metrics(label_font));

    Rgb text_rgb = widget_text_rgb(style);
    draw_text(*this, target, title_font, text_rgb, layout.title_x, layout.title_baseline, title);
    for (const CoreCell& cell : layout.cells) draw_cell(*this, target, cell, label_font);

    finish_widget_frame(*this, target, style);
}
