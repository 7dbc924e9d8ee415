/*
 * Turns the badge's record into display items, from back to front: panel, level mark, texts and,
 * in the square look, the outline. The fonts are chosen first because the layout is measured from
 * them; places and strings are then read from the layout. Which texts are left out for lack of
 * room is decided by the fitted sizes kept with the fonts, not by the layout.
 */
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// The badge's three fonts.
struct BadgeFonts {
    XFontStruct* title;
    XFontStruct* value;
    XFontStruct* label;
    // The sizes after fitting. The layout's own geometry keeps the sizes asked for before it, with
    // both shown flags true, so the draw has to test these.
    LoadBadgeGeometry sizes;
};

// Title and figures are bold, the labels are not. fit_fonts asks for the same sizes and weights,
// so a change here belongs there too, or the fonts loaded ahead are not the ones drawn with.
BadgeFonts badge_fonts(const XLoadBadge& badge, const Style& style) {
    const LoadBadgeGeometry sizes = fitted_load_badge_geometry(badge, widget_fonts(badge, style));
    return BadgeFonts{widget_font(badge.display, style, sizes.title_size, true),
                      widget_font(badge.display, style, sizes.value_size, true),
                      widget_font(badge.display, style, sizes.label_size, false), sizes};
}

CardRequest request_of(const CardShape& shape, double shadow_scale, std::optional<Rgb> backdrop) {
    return card_request(shape.x1, shape.y1, shape.x2, shape.y2, shape.radius, shape.top,
                        shape.bottom, shape.border, shadow_scale, backdrop);
}

}  // namespace

void XLoadBadge::draw(DisplayList& list) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    const int w = x2 - x1;
    const int h = y2 - y1;
    const bool rounded = rounding_active();
    const BadgeFonts fonts = badge_fonts(*this, style);
    const LoadBadgeLayout layout = load_badge_layout(
        *this, text_metrics(fonts.title), text_metrics(fonts.value), text_metrics(fonts.label));

    // A pure white panel stays white here: the badge never takes the style's fill.
    const unsigned long panel_pixel = widget_pixel(*this, panel_rgb);
    const Rect panel{x1, y1, w, h};
    if (rounded && card_possible(display, w, h)) {
        const CardShape card =
            badge_panel_card(*this, style, current_look(), corner_radius(0, w, h));
        add_card(list, request_of(card, 1.0, std::nullopt), panel_pixel, panel);
    } else if (rounded) {
        // No outline follows in the rounded look: the plain panel takes its
        // last column and row too, as far as the badge's box reaches.
        add_fill(list, panel_pixel, Rect{x1, y1, w + 1, h + 1}, false);
    } else {
        // The outline added at the end takes the last column and row, so this fill stops before
        // them.
        add_fill(list, panel_pixel, panel, false);
    }

    // One colour serves the mark and all three figures: a 1-minute load of 3.0 on 4 processors is
    // 0.75 each, not below 0.7, so the warning colour.
    const unsigned long level_pixel = widget_pixel(*this, layout.level);
    const CardShape& strip = layout.level_strip;
    if (rounded && card_possible(display, strip.x2 - strip.x1, strip.y2 - strip.y1)) {
        add_card(list, request_of(strip, 0.0, panel_rgb), level_pixel, layout.level_bar);
    } else {
        // The rounded look comes here too when no card is possible for the strip: the square bar
        // on the panel's edge stands in for the pill.
        add_fill(list, level_pixel, layout.level_bar, false);
    }

    const unsigned long text = widget_pixel(*this, widget_text_rgb(style));
    add_text(list, text, fonts.title, layout.title_x, layout.title_baseline, title);
    // The count stands beside the title and goes with it.
    if (fonts.sizes.title_size != 0)
        add_text(list, text, fonts.label, layout.cores_x, layout.title_baseline, layout.cores);
    const unsigned long secondary = widget_pixel(*this, secondary_text_rgb());
    for (size_t i = 0; i < 3; ++i) {
        add_text(list, level_pixel, fonts.value, layout.value_x[i], layout.value_baseline,
                 layout.values[i]);
        if (fonts.value != nullptr && fonts.sizes.labels_shown)
            add_text(list, secondary, fonts.label, layout.label_x[i], layout.label_baseline,
                     badge_labels[i]);
    }
    if (fonts.sizes.uptime_shown)
        add_text(list, text, fonts.label, layout.uptime_x, layout.uptime_baseline, layout.uptime);

    // The outline follows the look alone, whether or not the card was drawn.
    if (!rounded) add_outline(list, style.frame_pixel, outline_path(*this), thin_line_width(*this));
}
