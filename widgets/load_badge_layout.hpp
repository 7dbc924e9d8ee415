#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/rgb.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/widget_text.hpp"

struct Look;
struct Style;

// The numbers the badge is drawn with, from its record and its fonts.

// The level, 0 (low) to 2 (high), and its colour: the 1-minute load per
// processor decides alone.
int badge_level(const XLoadBadge& badge);
Rgb badge_level_rgb(const XLoadBadge& badge);

// The length of the level's strip or bar out of `full`: all of it, or a
// third for each level when the badge shows its level by length.
int badge_level_length(const XLoadBadge& badge, int full);

// "up HH:MM" below a day, "up Dd HH:MM" from one day on.
std::string uptime_text(int32_t seconds);

// "N cores", also for one.
std::string cores_text(int32_t cores);

// A card to draw: its edges, corner radius and colours.
struct CardShape {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int radius = 0;
    Rgb top;
    Rgb bottom;
    Rgb border;

    friend bool operator==(const CardShape&, const CardShape&) = default;
};

// The rounded panel: the panel colour with the look's gradient, bordered in
// the style's frame colour (the panel colour without a valid style).
CardShape badge_panel_card(const XLoadBadge& badge, const Style& style, const Look& look,
                           int radius);

// The rounded level strip: a narrow pill near the left edge, lighter at its
// top, rising from its foot by the level's length; composed over the panel
// colour.
CardShape badge_level_strip(const XLoadBadge& badge, Rgb level);

// The square level bar on the left edge, for the square look, rising from
// the bottom by the level's length.
Rect badge_level_bar(const XLoadBadge& badge);

// The pixel sizes of the badge's three fonts, known before any is loaded.
struct LoadBadgeGeometry {
    int title_size = 0;
    int value_size = 0;
    int label_size = 0;
    bool labels_shown = true;  // the labels under the figures
    bool uptime_shown = true;

    friend bool operator==(const LoadBadgeGeometry&, const LoadBadgeGeometry&) = default;
};
LoadBadgeGeometry load_badge_geometry(const XLoadBadge& badge);

// The same sizes, each lowered (down to its least size at scale 1, the
// figures' down to 8) until its texts fit the badge's width, measured with
// the fonts really loaded: the title with the processor count beside it,
// the three load figures and the uptime. 0 for a text left out where no
// size fits; the labels under the figures go with them, and every text
// goes where the figures find no room. Where the rows would meet, the
// uptime, then the labels, then the title line are left out; the labels
// also go where they cannot keep a space of their font apart within the
// badge's margins.
LoadBadgeGeometry fitted_load_badge_geometry(const XLoadBadge& badge, const FontSource& fonts);

inline constexpr std::array<const char*, 3> badge_labels{"1 min", "5 min", "15 min"};

// Where every text of the badge goes and its level's colour and shapes.
struct LoadBadgeLayout {
    LoadBadgeGeometry geometry;
    Rgb level;
    CardShape level_strip;
    Rect level_bar;
    int title_x = 0;
    int title_baseline = 0;
    std::string cores;
    int cores_x = 0;
    int row_start = 0;  // below the title
    int spare = 0;      // room left over for centring the rows
    int row_top = 0;
    int value_baseline = 0;
    int label_baseline = 0;
    std::array<std::string, 3> values;
    std::array<int, 3> value_x{};
    std::array<int, 3> label_x{};
    std::string uptime;
    int uptime_x = 0;
    int uptime_baseline = 0;

    // The same layout draws the same pixels.
    friend bool operator==(const LoadBadgeLayout&, const LoadBadgeLayout&) = default;
};
LoadBadgeLayout load_badge_layout(const XLoadBadge& badge, const TextMetrics& title,
                                  const TextMetrics& value, const TextMetrics& label);

// The badge's font face: works out its fitted sizes through the source, then
// asks it for the fonts its draw takes at them, in the draw's order and
// weights. The fonts are loaded ahead of a frame by going through it.
void fit_fonts(const XLoadBadge& badge, const FontSource& fonts);
