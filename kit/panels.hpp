#pragma once

#include <X11/Xlib.h>

#include "kit/rgb.hpp"
#include "kit/styles.hpp"

// Whether the last draw_panel drew a card (which has its own border, so
// the widget draws no square outline over it).
extern bool panel_was_card;

// The colours and corner radius a panel's card is drawn with.
struct PanelCard {
    Rgb fill;
    Rgb top;
    Rgb bottom;
    Rgb border;
    int radius = 0;
};

// A pure white fill gives way to a valid style's own fill when allowed; the
// gradient and the radius follow the current look.
PanelCard panel_card(const Style& style, Rgb fill, bool use_style_fill, int width, int height);

// Paints a widget's panel: a rounded card when rounding is active and the
// caller allows it, else a plain rectangle in the GC's current foreground.
void draw_panel(Display* display, Drawable drawable, GC gc, const Style& style, Rgb fill, bool card,
                double shadow_scale, int x1, int y1, int x2, int y2, bool use_style_fill);
