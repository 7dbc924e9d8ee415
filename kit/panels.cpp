/*
 * Paints a widget's background, trying a rounded card first and falling back to a filled
 * rectangle. The colours come from the fill, the style and the current look, and a global flag
 * tells the caller which of the two was drawn.
 */
#include "kit/panels.hpp"

#include "kit/cards.hpp"
#include "kit/colors.hpp"
#include "kit/look.hpp"

// Overwritten by every draw_panel, so it must be read before the next panel is drawn.
bool panel_was_card = false;

PanelCard panel_card(const Style& style, Rgb fill, bool use_style_fill, int width, int height) {
    const Look& look = current_look();
    PanelCard card;
    card.fill = fill;
    // Settled before the gradient and the fallback border, which are both mixed from card.fill.
    if (use_style_fill && style.valid && fill == Rgb{255, 255, 255}) card.fill = style.fill_rgb;
    card.top = mix_rgb(card.fill, Rgb{255, 255, 255}, look.top_lighten);
    card.bottom = mix_rgb(card.fill, Rgb{0, 0, 0}, look.bottom_darken);
    card.border = style.valid ? style.frame_rgb : mix_rgb(card.fill, Rgb{0, 0, 0}, 0.22);
    // Without a font the height is 0, and corner_radius then starts from the look's radius base.
    int font_height = style.font != nullptr ? style.font->ascent + style.font->descent : 0;
    card.radius = corner_radius(font_height, width, height);
    return card;
}

void draw_panel(Display* display, Drawable drawable, GC gc, const Style& style, Rgb fill, bool card,
                double shadow_scale, int x1, int y1, int x2, int y2, bool use_style_fill) {
    panel_was_card = false;
    int width = x2 - x1;
    int height = y2 - y1;
    if (card && rounding_active()) {
        PanelCard colours = panel_card(style, fill, use_style_fill, width, height);
        if (draw_card(display, drawable, gc, x1, y1, x2, y2, colours.radius, colours.top,
                      colours.bottom, colours.border, shadow_scale)) {
            panel_was_card = true;
            return;
        }
    }
    // Also reached when draw_card returns false. The fill and the style play no part here.
    XFillRectangle(display, drawable, gc, x1, y1, width, height);
}
