#include "widgets/load_badge.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "kit/cards.hpp"
#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "metrics/load.hpp"

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

LoadFigures figures_of(const XLoadBadge& badge) {
    return LoadFigures{badge.load1, badge.load5, badge.load15, badge.uptime_seconds};
}

void store_figures(XLoadBadge& badge, const LoadFigures& figures) {
    badge.load1 = figures.load1;
    badge.load5 = figures.load5;
    badge.load15 = figures.load15;
    badge.uptime_seconds = figures.uptime_seconds;
}

}  // namespace

XLoadBadge make_load_badge(const WidgetHead& place, const char* loadavg_path,
                           const char* uptime_path) {
    XLoadBadge badge;
    static_cast<WidgetHead&>(badge) = named_head(place, "XLoadBadge", "Load avg");
    badge.cores = badge_cores(sysconf(_SC_NPROCESSORS_ONLN));
    refresh_load(badge, loadavg_path, uptime_path);
    if (load_figures_blank(figures_of(badge))) store_figures(badge, sample_load_figures);
    badge.panel_rgb = theme_rgb_or(&Theme::panel, white);
    return badge;
}

void refresh_load(XLoadBadge& badge, const char* loadavg_path, const char* uptime_path) {
    LoadFigures figures = figures_of(badge);
    refresh_load(figures, loadavg_path, uptime_path);
    store_figures(badge, figures);
}

int32_t badge_cores(long online) {
    if (online < 1) return 1;
    return static_cast<int32_t>(std::min<long>(online, std::numeric_limits<int32_t>::max()));
}

Rgb badge_level_rgb(const XLoadBadge& badge) {
    double ratio = badge.cores > 0 ? badge.load1 / badge.cores : badge.load1;
    if (ratio < 0.7) return badge.ok_rgb;
    if (ratio < 1.5) return badge.warn_rgb;
    return badge.crit_rgb;
}

std::string uptime_text(int32_t seconds) {
    long s = seconds;
    long days = s / 86400;
    long hours = (s % 86400) / 3600;
    long minutes = (s % 3600) / 60;
    if (s < 86400) return format_text(47, "up %02ld:%02ld", hours, minutes);
    return format_text(47, "up %ldd %02ld:%02ld", days, hours, minutes);
}

std::string cores_text(int32_t cores) {
    return format_text(31, "%d cores", cores);
}

CardShape badge_panel_card(const XLoadBadge& badge, const Style& style, const Look& look,
                           int radius) {
    CardShape card{badge.x1, badge.y1, badge.x2, badge.y2, radius, {}, {}, {}};
    card.top = mix_rgb(badge.panel_rgb, white, look.top_lighten);
    card.bottom = mix_rgb(badge.panel_rgb, black, look.bottom_darken);
    card.border = style.valid ? style.frame_rgb : badge.panel_rgb;
    return card;
}

CardShape badge_level_strip(const XLoadBadge& badge, Rgb level) {
    int h = badge.y2 - badge.y1;
    return CardShape{badge.x1 + 7,  badge.y1 + 14, badge.x1 + 13,
                     badge.y2 - 14, (h - 28) / 2,  mix_rgb(level, white, 0.15),
                     level,         level};
}

FillRect badge_level_bar(const XLoadBadge& badge) {
    return FillRect{badge.x1, badge.y1, 8, badge.y2 - badge.y1};
}

BadgeFontSizes badge_font_sizes(const XLoadBadge& badge) {
    int h = badge.y2 - badge.y1;
    return BadgeFontSizes{scaled_font_size(0.033, h, 11, 16), scaled_font_size(0.055, h, 13, 28),
                          scaled_font_size(0.03, h, 11, 14)};
}

BadgeLayout layout_load_badge(const XLoadBadge& badge, const BadgeFontSizes& sizes,
                              const TextMetrics& title, const TextMetrics& value,
                              const TextMetrics& label) {
    BadgeLayout layout;
    const int w = badge.x2 - badge.x1;
    layout.title_x = badge.x1 + 16;
    layout.title_baseline = badge.y1 + title.ascent + 4;
    layout.cores = cores_text(badge.cores);
    layout.cores_x = badge.x2 - 8 - label.width(layout.cores);

    // The title's pixel size, not its ascent, sets where the rows may start.
    layout.row_start = badge.y1 + sizes.title + 12;
    layout.spare = badge.y2 - layout.row_start - sizes.value - 2 * sizes.label - 18;
    layout.row_top = layout.spare > 1 ? layout.row_start + layout.spare / 2 : layout.row_start;
    layout.value_baseline = layout.row_top + value.ascent;
    layout.label_baseline = layout.value_baseline + label.ascent + 6;

    const double loads[3] = {badge.load1, badge.load5, badge.load15};
    std::array<int, 3> widths{};
    const int separator = value.width("  ");
    int row_width = 2 * separator;
    for (size_t i = 0; i < 3; ++i) {
        layout.values[i] = format_text(31, "%.2f", loads[i]);
        widths[i] = value.width(layout.values[i]);
        row_width += widths[i];
    }
    int x = badge.x1 + (w - row_width) / 2;
    for (size_t i = 0; i < 3; ++i) {
        layout.value_x[i] = x;
        layout.label_x[i] = x + (widths[i] - label.width(badge_labels[i])) / 2;
        x += widths[i] + separator;
    }

    layout.uptime = uptime_text(badge.uptime_seconds);
    layout.uptime_x = badge.x1 + (w - label.width(layout.uptime)) / 2;
    layout.uptime_baseline = badge.y2 - 10;
    return layout;
}

bool rounded_rect_contains(int x1, int y1, int x2, int y2, int radius, int x, int y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    if (radius <= 0) return true;
    // The nearest point of the rectangle inset by the radius.
    int cx = std::min(std::max(x, x1 + radius), x2 - radius);
    int cy = std::min(std::max(y, y1 + radius), y2 - radius);
    long dx = x - cx;
    long dy = y - cy;
    return dx * dx + dy * dy <= static_cast<long>(radius) * radius;
}

bool badge_hit(const XLoadBadge& badge, const XButtonEvent& event) {
    if (event.button != Button1 || !badge.visible) return false;
    int radius = rounding_active() ? corner_radius(0, badge.x2 - badge.x1, badge.y2 - badge.y1) : 0;
    return rounded_rect_contains(badge.x1, badge.y1, badge.x2, badge.y2, radius, event.x, event.y);
}

bool XLoadBadge::handle_press(const XButtonEvent& event, const char* loadavg_path,
                              const char* uptime_path) {
    if (!badge_hit(*this, event)) return false;
    refresh_load(*this, loadavg_path, uptime_path);
    return true;
}

void XLoadBadge::draw() const {
    if (!visible) return;
    const Style style = widget_style(*this);
    const int w = x2 - x1;
    const int h = y2 - y1;
    const bool rounded = rounding_active();

    bool card_drawn = false;
    if (rounded) {
        CardShape panel = badge_panel_card(*this, style, current_look(), corner_radius(0, w, h));
        card_drawn = draw_card(display, window, gc, panel.x1, panel.y1, panel.x2, panel.y2,
                               panel.radius, panel.top, panel.bottom, panel.border, 1.0);
    }
    // A pure white panel stays white here: the badge never takes the style's fill.
    if (!card_drawn) {
        XSetForeground(display, gc, widget_pixel(*this, panel_rgb));
        XFillRectangle(display, window, gc, x1, y1, w, h);
    }

    const BadgeFontSizes sizes = badge_font_sizes(*this);
    XFontStruct* title_font = widget_font(display, style, sizes.title, true);
    XFontStruct* value_font = widget_font(display, style, sizes.value, true);
    XFontStruct* label_font = widget_font(display, style, sizes.label, false);

    const Rgb level = badge_level_rgb(*this);
    XSetForeground(display, gc, widget_pixel(*this, level));
    bool strip_drawn = false;
    if (rounded) {
        CardShape strip = badge_level_strip(*this, level);
        strip_drawn =
            draw_card(display, window, gc, strip.x1, strip.y1, strip.x2, strip.y2, strip.radius,
                      strip.top, strip.bottom, strip.border, 0.0, panel_rgb);
    }
    if (!strip_drawn) {
        FillRect bar = badge_level_bar(*this);
        XFillRectangle(display, window, gc, bar.x, bar.y, bar.width, bar.height);
    }

    const Rgb text = widget_text_rgb(style);
    const BadgeLayout layout = layout_load_badge(
        *this, sizes, text_metrics(title_font), text_metrics(value_font), text_metrics(label_font));
    draw_text(*this, title_font, text, layout.title_x, layout.title_baseline, title);
    draw_text(*this, label_font, text, layout.cores_x, layout.title_baseline, layout.cores);
    for (size_t i = 0; i < 3; ++i) {
        draw_text(*this, value_font, level, layout.value_x[i], layout.value_baseline,
                  layout.values[i]);
        draw_text(*this, label_font, secondary_text_rgb, layout.label_x[i], layout.label_baseline,
                  badge_labels[i]);
    }
    draw_text(*this, label_font, text, layout.uptime_x, layout.uptime_baseline, layout.uptime);

    // The outline follows the look alone, whether or not the card was drawn.
    if (!rounded) {
        XSetForeground(display, gc, style.frame_pixel);
        XDrawRectangle(display, window, gc, x1, y1, w, h);
    }
    XFlush(display);
}
