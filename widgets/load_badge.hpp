#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "kit/rgb.hpp"
#include "widgets/drawing.hpp"
#include "widgets/widget.hpp"

struct Look;
struct Style;

// The load averages, the processor count and the uptime in a small panel,
// coloured by the 1-minute load per processor.
struct XLoadBadge : WidgetHead {
    double load1 = 0.0;
    double load5 = 0.0;
    double load15 = 0.0;
    int32_t uptime_seconds = 0;
    int32_t cores = 1;
    Rgb panel_rgb{255, 255, 255};
    Rgb ok_rgb{0, 170, 70};
    Rgb warn_rgb{200, 170, 0};
    Rgb crit_rgb{210, 40, 30};

    // Draws the whole badge; changes nothing in the record.
    void draw() const;

    // A primary-button press on the visible badge refreshes the load
    // figures and returns true: the caller then redraws at once. Other
    // presses change nothing and return false.
    bool handle_press(const XButtonEvent& event, const char* loadavg_path = "/proc/loadavg",
                      const char* uptime_path = "/proc/uptime");
};

// Set-up over the place's connection and rectangle: the processor count,
// a first reading (the sample figures when it leaves everything at zero)
// and the theme's panel colour.
XLoadBadge make_load_badge(const WidgetHead& place, const char* loadavg_path = "/proc/loadavg",
                           const char* uptime_path = "/proc/uptime");

// Reads the load figures into the badge; fields not read keep their values.
void refresh_load(XLoadBadge& badge, const char* loadavg_path = "/proc/loadavg",
                  const char* uptime_path = "/proc/uptime");

// The processor count from sysconf's answer: at least 1.
int32_t badge_cores(long online);

// The level colour: the 1-minute load per processor decides alone.
Rgb badge_level_rgb(const XLoadBadge& badge);

// "up HH:MM" below a day, "up Dd HH:MM" from one day on.
std::string uptime_text(int32_t seconds);

// "N cores", also for one.
std::string cores_text(int32_t cores);

// The rounded panel: the panel colour with the look's gradient, bordered in
// the style's frame colour (the panel colour without a valid style).
CardShape badge_panel_card(const XLoadBadge& badge, const Style& style, const Look& look,
                           int radius);

// The rounded level strip: a narrow pill near the left edge, lighter at its
// top; composed over the panel colour.
CardShape badge_level_strip(const XLoadBadge& badge, Rgb level);

// The square level bar on the left edge, for the square look.
FillRect badge_level_bar(const XLoadBadge& badge);

struct BadgeFontSizes {
    int title = 0;
    int value = 0;
    int label = 0;
};
BadgeFontSizes badge_font_sizes(const XLoadBadge& badge);

inline constexpr std::array<const char*, 3> badge_labels{"1 min", "5 min", "15 min"};

// Where every text of the badge goes, from its fonts' metrics.
struct BadgeLayout {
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
};
BadgeLayout layout_load_badge(const XLoadBadge& badge, const BadgeFontSizes& sizes,
                              const TextMetrics& title, const TextMetrics& value,
                              const TextMetrics& label);

// Whether (x, y) lies on the panel, edges included; with a radius the four
// corners outside the arcs are left out.
bool rounded_rect_contains(int x1, int y1, int x2, int y2, int radius, int x, int y);

// Whether a press hits the badge: button 1, visible, on its outline (rounded
// while rounding is active).
bool badge_hit(const XLoadBadge& badge, const XButtonEvent& event);
