#include "kit/styles.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_text.hpp"

void XUsageBar::draw() const {
    draw(window);
}

void XUsageBar::draw(Drawable target) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    paint_widget_panel(*this, target, style, usage_bar_panel_rgb(*this));
    clip_to_widget(*this);

    const UsageBarGeometry geometry = usage_bar_geometry(*this);
    XFontStruct* font = widget_font(display, style, geometry.font_size, true);
    const UsageBarLayout layout = usage_bar_layout(*this, text_metrics(font));
    const Rgb text = widget_text_rgb(style);
    draw_text(*this, target, font, text, layout.title_x, layout.text_baseline, title);
    draw_text(*this, target, font, text, layout.percent_x, layout.text_baseline, layout.percent);

    const FillRect& track = layout.track;
    XSetForeground(display, gc, widget_pixel(*this, track_rgb));
    XFillRectangle(display, target, gc, track.x, track.y, track.width, track.height);
    for (const BarSegment& segment : layout.segments) {
        XSetForeground(display, gc, widget_pixel(*this, segment.rgb));
        XFillRectangle(display, target, gc, segment.rect.x, segment.rect.y, segment.rect.width,
                       segment.rect.height);
    }
    XSetForeground(display, gc, widget_pixel(*this, muted_rgb));
    XDrawRectangle(display, target, gc, track.x, track.y, track.width, track.height);

    finish_widget_frame(*this, target, style);
}
