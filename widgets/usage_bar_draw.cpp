#include "kit/styles.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

XFontStruct* bar_font(const XUsageBar& bar, const Style& style) {
    return widget_font(bar.display, style, usage_bar_geometry(bar).font_size, true);
}

}  // namespace

void XUsageBar::draw() const {
    draw(window);
}

WidgetDamage usage_bar_damage(const XUsageBar& before, const XUsageBar& after) {
    WidgetDamage damage;
    const ValueChange change = value_change(before, after);
    damage.whole = change == ValueChange::beyond_value;
    if (change != ValueChange::value) return damage;
    const TextMetrics font = text_metrics(bar_font(after, widget_style(after)));
    add_usage_bar_changes(usage_bar_layout(before, font), usage_bar_layout(after, font), font,
                          damage);
    return damage;
}

void XUsageBar::draw(Drawable target) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, usage_bar_panel_rgb(*this));
    clip_to_widget(*this);

    XFontStruct* font = bar_font(*this, style);
    const UsageBarLayout layout = usage_bar_layout(*this, text_metrics(font));
    const Rgb text = widget_text_rgb(style);
    draw_text(*this, target, font, text, layout.title_x, layout.text_baseline, title);
    draw_text(*this, target, font, text, layout.percent_x, layout.text_baseline, layout.percent);

    const FillRect& track = layout.track;
    XSetForeground(display, gc, widget_pixel(*this, track_rgb));
    fill_widget_rect(*this, target, track);
    for (const BarSegment& segment : layout.segments) {
        XSetForeground(display, gc, widget_pixel(*this, segment.rgb));
        fill_widget_rect(*this, target, segment.rect);
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    outline_widget_rect(*this, target, track, thin_line_width(*this));

    finish_widget_frame(*this, target, style);
}
