/*
 * Records the usage bar's items in the order panel, texts, track, fill, track outline, panel
 * outline. The font is fitted before the layout is made, because the title, the track and the
 * percentage share one row and the track gets what the texts leave. The fill's pieces come ready
 * from the layout, so the draw treats gradient and kinds alike.
 */
#include "kit/styles.hpp"
#include "widgets/time_by_kind.hpp"
#include "widgets/usage_bar.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_lines.hpp"
#include "widgets/widget_text.hpp"

namespace {

// The bar's font, null when its texts are left out; with the metrics its
// layout counts.
struct BarFont {
    XFontStruct* font;
    TextMetrics metrics;
    bool title;
};

BarFont bar_font(const XUsageBar& bar, const Style& style) {
    const UsageBarFont fitted = fitted_usage_bar_font(bar, widget_fonts(bar, style));
    XFontStruct* font = widget_font(bar.display, style, fitted.size, true);
    // At size 0 the layout counts the metrics of a left-out text instead of measuring a font.
    return BarFont{font, fitted.size == 0 ? left_out_text_metrics() : text_metrics(font),
                   fitted.title};
}

}  // namespace

void XUsageBar::draw(DisplayList& list) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    // Whether the panel became a card is kept for the closing outline call, which needs the same
    // answer.
    const bool card = add_widget_panel(list, *this, style, usage_bar_panel_rgb(*this));

    const BarFont chosen = bar_font(*this, style);
    XFontStruct* font = chosen.font;
    const UsageBarLayout layout = usage_bar_layout(*this, chosen.metrics, chosen.title);
    const unsigned long text = widget_pixel(*this, widget_text_rgb(style));
    if (layout.title_shown) add_text(list, text, font, layout.title_x, layout.text_baseline, title);
    add_text(list, text, font, layout.percent_x, layout.text_baseline, layout.percent);
    const Rgb track = by_kind ? kind_track_rgb(track_rgb, usage_bar_panel_rgb(*this)) : track_rgb;
    add_fill(list, widget_pixel(*this, track), layout.track);
    for (const BarSegment& segment : layout.segments)
        add_fill(list, widget_pixel(*this, segment.rgb), segment.rect);
    // Comes after the fill, which spans the track's full height and would otherwise cover the
    // line.
    add_outline(list, widget_pixel(*this, muted_rgb), layout.track, thin_line_width(*this));
    add_widget_outline(list, *this, style, card);
}
