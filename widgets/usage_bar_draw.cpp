#include "kit/styles.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_damage.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// The bar's font, null when its texts are left out; with the metrics its
// layout counts.
struct BarFont {
    XFontStruct* font;
    TextMetrics metrics;
};

BarFont bar_font(const XUsageBar& bar, const Style& style) {
    const int size = fitted_usage_bar_font_size(bar, widget_fonts(bar, style));
    XFontStruct* font = widget_font(bar.display, style, size, true);
    return BarFont{font, size == 0 ? left_out_text_metrics() : text_metrics(font)};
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
    const TextMetrics font = bar_font(after, widget_style(after)).metrics;
    add_usage_bar_changes(usage_bar_layout(before, font), usage_bar_layout(after, font), font,
                          damage);
    return damage;
}

void XUsageBar::draw(Drawable target) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, usage_bar_panel_rgb(*this));
    clip_to_widget(*this);

    const BarFont chosen = bar_font(*this, style);
    XFontStruct* font = chosen.font;
    const UsageBarLayout layout = usage_bar_layout(*this, chosen.metrics);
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
