#pragma once

#include <X11/Xlib.h>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

struct Style;
struct Theme;

// The frame the widgets draw in: the panel first, then the content clipped
// to the widget's rectangle, the square outline last.

// The colours the panel widgets take from the selected theme when they are
// set up, or the light defaults without a theme.
struct PanelColors {
    Rgb background;  // the theme's background, else white
    Rgb grid;        // its border, else (225, 225, 225)
    Rgb muted;       // its muted, else (150, 150, 150)
    Rgb track;       // its panel, else (230, 230, 230)
};
PanelColors panel_colors();

// The panel colour: the theme's background unless the widget insists on
// its own bg_rgb or no theme is selected.
Rgb widget_fill(const Theme* theme, Rgb bg_rgb, bool use_bg_rgb);

// Sets the foreground to the fill's pixel and paints the widget's panel
// into the target.
void paint_widget_panel(const WidgetHead& head, Drawable target, const Style& style, Rgb fill);

// The rectangle with the outline's last column and row, held within the 16
// bits of an X rectangle.
XRectangle widget_clip_rectangle(const WidgetHead& head);

// Clips the shared GC to the widget's rectangle, so that what the widget
// draws after its panel (whose card shadow lies outside by design) stays
// off its neighbours, and starts its thin lines (widget_lines.hpp);
// end_widget_clip leaves the GC unclipped again.
void clip_to_widget(const WidgetHead& head);
void end_widget_clip(const WidgetHead& head);

// The square outline (unless the panel was a card, which has its own
// border), the end of the clip and the flush that end the draw.
void finish_widget_frame(const WidgetHead& head, Drawable target, const Style& style);

// Flushes a draw into the widget's window; one into any other target (a
// frame's pixmap) is left in Xlib's buffer for the frame's one flush.
void flush_widget(const WidgetHead& head, Drawable target);

// Whether what is drawn in the box could show: always, unless the frame is
// drawn again in part (kit/frame_clip.hpp) and the box misses that part.
// What could not show need not be sent.
bool could_show(const FillRect& box);

// A rectangle filled in the GC's foreground, unless it could not show.
void fill_widget_rect(const WidgetHead& head, Drawable target, const FillRect& rect);

// A rectangle outlined at the GC's line width (`line_width` wide), unless it
// could not show.
void outline_widget_rect(const WidgetHead& head, Drawable target, const FillRect& rect,
                         int line_width);
