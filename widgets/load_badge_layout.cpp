#include "widgets/load_badge_layout.hpp"

#include <algorithm>

#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// The three load averages as the badge shows them.
std::array<std::string, 3> load_texts(const XLoadBadge& badge) {
    return {fixed_text(badge.load1, 2, 31), fixed_text(badge.load5, 2, 31),
            fixed_text(badge.load15, 2, 31)};
}

// A text's rows of ink, top and bottom, from its baseline.
struct Rows {
    int top = 0;
    int bottom = 0;
};

Rows rows_of(const TextMetrics& font, int baseline) {
    return Rows{baseline - font.ascent - font.ink_above, baseline + font.descent + font.ink_below};
}

bool rows_meet(Rows a, Rows b) {
    return a.top <= b.bottom && b.top <= a.bottom;
}

TextMetrics metrics_at(const FontSource& fonts, int size, bool bold) {
    return size == 0 ? left_out_text_metrics() : text_metrics(fonts(size, bold));
}

// Where the figures and their labels go along the row.
struct FigureRow {
    std::array<int, 3> value_x{};
    std::array<int, 3> label_x{};
    bool labels_apart = true;  // each label a least gap clear of the next
};

// The figures two spaces of their font apart, centred, each label centred
// under its figure. Labels wider than their figures may come closer than a
// space of their font, the least gap that still reads as two words: the
// figures then move apart to make it, where the row still keeps 16 pixels
// clear of either edge; else they stay and the labels are not apart.
FigureRow figure_row(const XLoadBadge& badge, const std::array<std::string, 3>& values,
                     const TextMetrics& value, const TextMetrics& label) {
    const int separator = value.width("  ");
    const int least_gap = label.width(" ") + label.overhang;
    std::array<int, 3> widths{};
    std::array<int, 3> label_widths{};
    for (size_t i = 0; i < 3; ++i) {
        widths[i] = value.width(values[i]);
        label_widths[i] = label.width(badge_labels[i]);
    }
    // Each figure's and label's start from the first figure's, and the row's
    // widening to keep the labels apart.
    FigureRow row;
    std::array<int, 3> widening{};
    int x = 0;
    for (size_t i = 0; i < 3; ++i) {
        row.value_x[i] = x;
        row.label_x[i] = x + (widths[i] - label_widths[i]) / 2;
        if (i > 0) {
            const int short_by =
                row.label_x[i - 1] + label_widths[i - 1] + least_gap - row.label_x[i];
            widening[i] = widening[i - 1] + std::max(0, short_by);
        }
        x += widths[i] + separator;
    }
    const int figures_width = x - separator;
    const int w = badge.x2 - badge.x1;
    const int margin = scaled(badge, 16);
    auto placed = [&](int spread) {
        const int start = badge.x1 + (w - figures_width - spread) / 2;
        FigureRow at;
        for (size_t i = 0; i < 3; ++i) {
            const int shift = start + (spread > 0 ? widening[i] : 0);
            at.value_x[i] = row.value_x[i] + shift;
            at.label_x[i] = row.label_x[i] + shift;
        }
        return at;
    };
    if (widening[2] == 0) return placed(0);
    FigureRow wide = placed(widening[2]);
    const int left = std::min(wide.value_x[0], wide.label_x[0]);
    const int right = std::max(wide.value_x[2] + widths[2], wide.label_x[2] + label_widths[2]);
    if (left >= badge.x1 + margin && right <= badge.x2 - margin) return wide;
    FigureRow narrow = placed(0);
    narrow.labels_apart = false;
    return narrow;
}

// In a short badge the rows come near each other: the uptime goes first,
// then the labels under the figures, then the title line, until none of
// the texts left meets another or the badge's lower edge.
void leave_out_crowded_texts(const XLoadBadge& badge, const FontSource& fonts,
                             LoadBadgeGeometry& sizes) {
    const TextMetrics title = metrics_at(fonts, sizes.title_size, true);
    const TextMetrics value = metrics_at(fonts, sizes.value_size, true);
    const TextMetrics label = metrics_at(fonts, sizes.label_size, false);
    const LoadBadgeLayout layout = load_badge_layout(badge, title, value, label);
    const Rows figures = rows_of(value, layout.value_baseline);
    const Rows labels = rows_of(label, layout.label_baseline);
    const Rows uptime = rows_of(label, layout.uptime_baseline);
    const Rows heading{badge.y1, rows_of(title, layout.title_baseline).bottom};
    const bool labels_fit = labels.bottom < badge.y2 && !rows_meet(labels, heading);
    if (sizes.label_size == 0 || rows_meet(uptime, figures) ||
        (labels_fit && rows_meet(uptime, labels)) || uptime.top <= heading.bottom)
        sizes.uptime_shown = false;
    if (!labels_fit) sizes.labels_shown = false;
    if (rows_meet(heading, figures)) sizes.title_size = 0;
}

}  // namespace

int badge_level(const XLoadBadge& badge) {
    // Without a positive processor count the load itself is the ratio. A ratio on a bound belongs
    // to the higher level: on 4 processors a load of 2 gives level 0, 4 gives level 1 and 6, a
    // ratio of exactly 1.5, gives level 2.
    double ratio = badge.cores > 0 ? badge.load1 / badge.cores : badge.load1;
    if (ratio < 0.7) return 0;
    if (ratio < 1.5) return 1;
    return 2;
}

Rgb badge_level_rgb(const XLoadBadge& badge) {
    // The order must match the numbers badge_level returns.
    const Rgb colours[3] = {badge.ok_rgb, badge.warn_rgb, badge.crit_rgb};
    return colours[badge_level(badge)];
}

int badge_level_length(const XLoadBadge& badge, int full) {
    if (!badge.level_in_length) return full;
    // Multiplying first keeps the highest level at full length: 100 pixels give 33, 66 and 100.
    return full * (badge_level(badge) + 1) / 3;
}

// Seconds are dropped, and days appear only from the first full one: 3660 gives "up 01:01", 90061
// gives "up 1d 01:01".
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
    // Without a valid style there is no frame colour to use, so the border takes the panel's own.
    card.border = style.valid ? style.frame_rgb : badge.panel_rgb;
    return card;
}

CardShape badge_level_strip(const XLoadBadge& badge, Rgb level) {
    const int inset = scaled(badge, 14);
    // The strip's bottom stays fixed and its top moves with the level. At scale 1 a badge 128 high
    // leaves 100 pixels, of which the lowest level takes 33 when length shows the level.
    const int length = badge_level_length(badge, badge.y2 - badge.y1 - 2 * inset);
    return CardShape{badge.x1 + scaled(badge, 7),
                     badge.y2 - inset - length,
                     badge.x1 + scaled(badge, 13),
                     badge.y2 - inset,
                     length / 2,
                     mix_rgb(level, white, 0.15),
                     level,
                     level};
}

// The plain form of the strip: no inset, the badge's full height to grow into, and also anchored
// at the bottom.
Rect badge_level_bar(const XLoadBadge& badge) {
    const int length = badge_level_length(badge, badge.y2 - badge.y1);
    return Rect{badge.x1, badge.y2 - length, scaled(badge, 8), length};
}

LoadBadgeGeometry load_badge_geometry(const XLoadBadge& badge) {
    const int h = badge.y2 - badge.y1;
    const double scale = text_scale(badge, load_badge_needs.place);
    return LoadBadgeGeometry{scaled_font_size(0.033, h, 11, 16, scale),
                             scaled_font_size(0.055, h, 13, 28, scale),
                             scaled_font_size(0.03, h, 11, 14, scale), true, true};
}

LoadBadgeGeometry fitted_load_badge_geometry(const XLoadBadge& badge, const FontSource& fonts) {
    const LoadBadgeGeometry asked = load_badge_geometry(badge);
    auto px = [&badge](int length) { return scaled(badge, length); };
    const int w = badge.x2 - badge.x1;
    LoadBadgeGeometry sizes;
    // The title starts 16 pixels in, past the level strip; the count ends
    // 8 pixels inside the right edge, 8 pixels clear of the title.
    int title_width = 0;
    sizes.title_size =
        fitting_font_size(fonts, asked.title_size, 11, true, [&](const TextMetrics& font) {
            title_width = font.width(badge.title) + font.overhang;
            return px(16) + title_width + px(8) <= w;
        });
    if (sizes.title_size == 0) title_width = -px(8);
    const std::string cores = cores_text(badge.cores);
    const std::string uptime = uptime_text(badge.uptime_seconds);
    sizes.label_size =
        fitting_font_size(fonts, asked.label_size, 11, false, [&](const TextMetrics& font) {
            return px(16) + title_width + px(8) + font.width(cores) + font.overhang + px(8) <= w &&
                   font.width(uptime) + font.overhang <= w - 2 * px(16);
        });
    const std::array<std::string, 3> values = load_texts(badge);
    // The figures are the badge's main text: they go smaller than the rest,
    // and where they find no room nothing else is shown.
    sizes.value_size =
        fitting_font_size(fonts, asked.value_size, 8, true, [&](const TextMetrics& font) {
            int row = 2 * font.width("  ") + font.overhang;
            for (const std::string& value : values) row += font.width(value);
            return row <= w - 2 * px(16);
        });
    if (sizes.value_size == 0) return LoadBadgeGeometry{0, 0, 0, false, false};
    if (!figure_row(badge, values, metrics_at(fonts, sizes.value_size, true),
                    metrics_at(fonts, sizes.label_size, false))
             .labels_apart)
        sizes.labels_shown = false;
    leave_out_crowded_texts(badge, fonts, sizes);
    return sizes;
}

LoadBadgeLayout load_badge_layout(const XLoadBadge& badge, const TextMetrics& title,
                                  const TextMetrics& value, const TextMetrics& label) {
    LoadBadgeLayout layout;
    const LoadBadgeGeometry& sizes = layout.geometry = load_badge_geometry(badge);
    layout.level = badge_level_rgb(badge);
    layout.level_strip = badge_level_strip(badge, layout.level);
    layout.level_bar = badge_level_bar(badge);

    const int w = badge.x2 - badge.x1;
    auto px = [&badge](int length) { return scaled(badge, length); };
    layout.title_x = badge.x1 + px(16);
    layout.title_baseline = badge.y1 + title.ascent + px(4);
    layout.cores = cores_text(badge.cores);
    layout.cores_x = badge.x2 - px(8) - label.width(layout.cores);

    // The title's pixel size, not its ascent, sets where the rows may start.
    layout.row_start = badge.y1 + sizes.title_size + px(12);
    layout.spare = badge.y2 - layout.row_start - sizes.value_size - 2 * sizes.label_size - px(18);
    layout.row_top = layout.spare > 1 ? layout.row_start + layout.spare / 2 : layout.row_start;
    layout.value_baseline = layout.row_top + value.ascent;
    // 6 pixels under the figures, or further where their font reaches lower.
    layout.label_baseline = layout.value_baseline + label.ascent +
                            std::max(px(6), value.descent + value.ink_below + label.ink_above + 1);

    layout.values = load_texts(badge);
    const FigureRow row = figure_row(badge, layout.values, value, label);
    layout.value_x = row.value_x;
    layout.label_x = row.label_x;

    layout.uptime = uptime_text(badge.uptime_seconds);
    layout.uptime_x = badge.x1 + (w - label.width(layout.uptime)) / 2;
    layout.uptime_baseline = badge.y2 - px(10);
    return layout;
}

void fit_fonts(const XLoadBadge& badge, const FontSource& fonts) {
    const LoadBadgeGeometry sizes = fitted_load_badge_geometry(badge, fonts);
    fonts(sizes.title_size, true);
    fonts(sizes.value_size, true);
    fonts(sizes.label_size, false);
}
