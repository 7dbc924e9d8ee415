#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "kit/rgb.hpp"
#include "widgets/layout_needs.hpp"
#include "widgets/widget.hpp"

struct DisplayList;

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
    // The level strip's length shows the level too, a third for each, so
    // that it reads without its colour.
    bool level_in_length = false;

    // Records the badge's display items into the list.
    void draw(DisplayList& list) const;

    // A primary-button press on the visible badge refreshes the load
    // figures and returns true: the caller then redraws at once. Other
    // presses change nothing and return false.
    bool handle_press(const XButtonEvent& event, const char* loadavg_path = "/proc/loadavg",
                      const char* uptime_path = "/proc/uptime");
};

// The badge's place in the default window, its top left corner; its least
// size holds its three figures and lines of text. It never steps aside.
inline constexpr LayoutNeeds load_badge_needs{{16, 16, 336, 100}, {120, 76}, 0};

// Set-up over the place's connection and rectangle: the processor count,
// a first reading (the sample figures when it leaves everything at zero)
// and the theme's panel colour.
XLoadBadge make_load_badge(const WidgetHead& place, const char* loadavg_path = "/proc/loadavg",
                           const char* uptime_path = "/proc/uptime");

// Reads the load figures into the badge; fields not read keep their values.
void refresh_load(XLoadBadge& badge, const char* loadavg_path = "/proc/loadavg",
                  const char* uptime_path = "/proc/uptime");

struct LoadFiles;

// The same through files kept open from one tick to the next.
void refresh_load(XLoadBadge& badge, LoadFiles& files, const char* loadavg_path = "/proc/loadavg",
                  const char* uptime_path = "/proc/uptime");

// The processor count from sysconf's answer: at least 1.
int32_t badge_cores(long online);

// Whether (x, y) lies on the panel, edges included; with a radius the four
// corners outside the arcs are left out.
bool rounded_rect_contains(int x1, int y1, int x2, int y2, int radius, int x, int y);

// Whether a press hits the badge: button 1, visible, on its outline (rounded
// while rounding is active).
bool badge_hit(const XLoadBadge& badge, const XButtonEvent& event);
