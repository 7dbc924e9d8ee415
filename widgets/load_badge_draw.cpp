#include "kit/cards.hpp"
#include "kit/frame_clip.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// The badge's three fonts, and its layout from their metrics.
struct BadgeFonts {
    XFontStruct* title;
    XFontStruct* value;
    XFontStruct* label;
};

BadgeFonts badge_fonts(const XLoadBadge& badge, const Style& style) {
    const LoadBadgeGeometry sizes = fitted_load_badge_geometry(badge, widget_fonts(badge, style));
    return BadgeFonts{widget_font(badge.display, style, sizes.title_size, true),
                      widget_font(badge.display, style, sizes.value_size, true),
                      widget_font(badge.display, style, sizes.label_size, false)};
}

LoadBadgeLayout layout_in(const XLoadBadge& badge, const BadgeFonts& fonts) {
    return load_badge_layout(badge, text_metrics(fonts.title), text_metrics(fonts.value),
                             text_metrics(fonts.label));
}

}  // namespace

void XLoadBadge::draw() const {
    draw(window);
}

WidgetDamage load_badge_damage(const XLoadBadge& before, const XLoadBadge& after) {
    WidgetDamage damage;
    XLoadBadge before_setup = before, after_setup = after;
    for (XLoadBadge* badge : {&before_setup, &after_setup}) {
        badge->load1 = badge->load5 = badge->load15 = 0.0;
        badge->uptime_seconds = badge->cores = 0;
    }
    if (!(before_setup == after_setup)) {
        damage.whole = true;
        return damage;
    }
    if (!after.visible) return damage;
    const Style style = widget_style(after);
    if (!(fitted_load_badge_geometry(before, widget_fonts(before, style)) ==
          fitted_load_badge_geometry(after, widget_fonts(after, style)))) {
        damage.whole = true;
        return damage;
    }
    // The figures drawn, not the figures: a second more of uptime, or -0 for
    // 0, may or may not show.
    const BadgeFonts fonts = badge_fonts(after, widget_style(after));
    const LoadBadgeLayout before_layout = layout_in(before, fonts);
    const LoadBadgeLayout after_layout = layout_in(after, fonts);
    if (!(before_layout == after_layout))
        add_load_badge_changes(before_layout, after_layout, text_metrics(fonts.value),
                               text_metrics(fonts.label), damage);
    return damage;
}

void XLoadBadge::draw(Drawable target) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    const int w = x2 - x1;
    const int h = y2 - y1;
    const bool rounded = rounding_active();
    // Redrawn in part, even the panel stays inside the part.
    if (frame_clip() != nullptr) clip_to_widget(*this);

    bool card_drawn = false;
    if (rounded) {
        CardShape panel = badge_panel_card(*this, style, current_look(), corner_radius(0, w, h));
        card_drawn = draw_card(display, target, gc, panel.x1, panel.y1, panel.x2, panel.y2,
                               panel.radius, panel.top, panel.bottom, panel.border, 1.0);
    }
    // A pure white panel stays white here: the badge never takes the style's fill.
    if (!card_drawn) {
        XSetForeground(display, gc, widget_pixel(*this, panel_rgb));
        XFillRectangle(display, target, gc, x1, y1, w, h);
    }

    const BadgeFonts fonts = badge_fonts(*this, style);
    XFontStruct* title_font = fonts.title;
    XFontStruct* value_font = fonts.value;
    XFontStruct* label_font = fonts.label;
    const LoadBadgeLayout layout = layout_in(*this, fonts);

    XSetForeground(display, gc, widget_pixel(*this, layout.level));
    bool strip_drawn = false;
    if (rounded) {
        const CardShape& strip = layout.level_strip;
        strip_drawn =
            draw_card(display, target, gc, strip.x1, strip.y1, strip.x2, strip.y2, strip.radius,
                      strip.top, strip.bottom, strip.border, 0.0, panel_rgb);
    }
    if (!strip_drawn) {
        const FillRect& bar = layout.level_bar;
        XFillRectangle(display, target, gc, bar.x, bar.y, bar.width, bar.height);
    }

    // Only now: the card's fallback leaves the GC unclipped.
    clip_to_widget(*this);

    const Rgb text = widget_text_rgb(style);
    draw_text(*this, target, title_font, text, layout.title_x, layout.title_baseline, title);
    draw_text(*this, target, label_font, text, layout.cores_x, layout.title_baseline, layout.cores);
    for (size_t i = 0; i < 3; ++i) {
        draw_text(*this, target, value_font, layout.level, layout.value_x[i], layout.value_baseline,
                  layout.values[i]);
        if (value_font != nullptr)
            draw_text(*this, target, label_font, secondary_text_rgb(), layout.label_x[i],
                      layout.label_baseline, badge_labels[i]);
    }
    draw_text(*this, target, label_font, text, layout.uptime_x, layout.uptime_baseline,
              layout.uptime);

    // The outline follows the look alone, whether or not the card was drawn.
    if (!rounded) {
        XSetForeground(display, gc, style.frame_pixel);
        draw_widget_outline(*this, target);
    }
    end_widget_clip(*this);
    flush_widget(*this, target);
}
