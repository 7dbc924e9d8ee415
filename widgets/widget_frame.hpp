#pragma once

#include <X11/Xlib.h>

#include "kit/rgb.hpp"
#include "widgets/display_list.hpp"
#include "widgets/gc_order.hpp"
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

// The rectangle with the outline's last column and row, held within the 16
// bits of an X rectangle.
XRectangle widget_clip_rectangle(const WidgetHead& head);

// An empty list for the widget's items, clipped to its rectangle, so that
// what the widget draws after its panel (whose card shadow lies outside by
// design) stays off its neighbours.
DisplayList widget_list(const WidgetHead& head);

// The widget's panel: a card when rounding is active and one can be drawn,
// else the plain rectangle in the fill's pixel; true for a card.
bool add_widget_panel(DisplayList& list, const WidgetHead& head, const Style& style, Rgb fill);

// The square outline in the style's frame colour, unless the panel was a
// card, which has its own border.
void add_widget_outline(DisplayList& list, const WidgetHead& head, const Style& style,
                        bool panel_was_a_card);

// The widget's items, grouped by their GC values: what every frame plays.
// Recorded into a list of the frame before, its items' capacity is kept, as
// is the grouping's in `scratch`.
template <typename Widget>
void record_list(const Widget& widget, DisplayList& list, GroupingScratch& scratch) {
    list.clip = widget_list(widget).clip;
    list.items.clear();
    widget.draw(list);
    group_by_gc_values(list, scratch);
}
