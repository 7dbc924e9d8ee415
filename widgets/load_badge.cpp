/*
 * Sets up a load badge, refreshes its figures and decides whether a press hits it. A refresh
 * copies the badge's four figures out, lets the reader update them and stores them all back, so a
 * figure the reader leaves alone keeps its old value. A press is first tested against the panel's
 * shape and then takes the same refresh path.
 */
#include "widgets/load_badge.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "kit/contrast.hpp"
#include "kit/look.hpp"
#include "kit/theme_colors.hpp"
#include "metrics/load.hpp"

namespace {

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
    // Has to follow the reading, since a new badge starts with all its figures at zero.
    if (load_figures_blank(figures_of(badge))) store_figures(badge, sample_load_figures);
    badge.panel_rgb = theme_rgb_or(&Theme::panel, Rgb{255, 255, 255});
    use_readable_levels(badge.ok_rgb, badge.warn_rgb, badge.crit_rgb);
    badge.level_in_length = high_contrast_palette() != nullptr;
    return badge;
}

void refresh_load(XLoadBadge& badge, const char* loadavg_path, const char* uptime_path) {
    LoadFigures figures = figures_of(badge);
    refresh_load(figures, loadavg_path, uptime_path);
    store_figures(badge, figures);
}

void refresh_load(XLoadBadge& badge, LoadFiles& files, const char* loadavg_path,
                  const char* uptime_path) {
    LoadFigures figures = figures_of(badge);
    refresh_load(figures, files, loadavg_path, uptime_path);
    store_figures(badge, figures);
}

// sysconf reports failure as -1, which becomes one processor. A count too large for 32 bits is
// capped before the cast.
int32_t badge_cores(long online) {
    if (online < 1) return 1;
    return static_cast<int32_t>(std::min<long>(online, std::numeric_limits<int32_t>::max()));
}

bool rounded_rect_contains(int x1, int y1, int x2, int y2, int radius, int x, int y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    if (radius <= 0) return true;
    // The nearest point of the rectangle inset by the radius.
    int cx = std::min(std::max(x, x1 + radius), x2 - radius);
    int cy = std::min(std::max(y, y1 + radius), y2 - radius);
    // Away from the corners one of the distances is zero, so only the corner squares are really
    // tested. For a rectangle from (0, 0) to (100, 40) with radius 10, (2, 2) gives 64 + 64 = 128,
    // over 100 and outside; (3, 3) gives 98 and is inside.
    long dx = x - cx;
    long dy = y - cy;
    return dx * dx + dy * dy <= static_cast<long>(radius) * radius;
}

bool badge_hit(const XLoadBadge& badge, const XButtonEvent& event) {
    if (event.button != Button1 || !badge.visible) return false;
    // The same radius call as in the drawing, so the area that takes presses follows the panel's
    // corners.
    int radius = rounding_active() ? corner_radius(0, badge.x2 - badge.x1, badge.y2 - badge.y1) : 0;
    return rounded_rect_contains(badge.x1, badge.y1, badge.x2, badge.y2, radius, event.x, event.y);
}

bool XLoadBadge::handle_press(const XButtonEvent& event, const char* loadavg_path,
                              const char* uptime_path) {
    if (!badge_hit(*this, event)) return false;
    refresh_load(*this, loadavg_path, uptime_path);
    return true;
}
