/*
 * Chooses the drawing scale, trying the explicit setting first and the screen's density second.
 * The two treat range differently: a setting outside 1 to 4 is refused, a density outside it is
 * clamped.
 */
#include "options/display_scale.hpp"

#include <algorithm>

#include "options/decimal.hpp"

namespace {

constexpr double least_scale = 1.0;
constexpr double greatest_scale = 4.0;
constexpr double usual_dpi = 96.0;

}  // namespace

std::optional<double> scale_from_setting(const char* value) {
    if (value == nullptr) return std::nullopt;
    std::optional<double> scale = plain_decimal(value);
    if (!scale || *scale < least_scale || *scale > greatest_scale) return std::nullopt;
    return scale;
}

std::optional<double> scale_from_dpi(const char* value) {
    if (value == nullptr) return std::nullopt;
    std::optional<double> dpi = plain_decimal(value);
    if (!dpi || *dpi <= 0.0) return std::nullopt;
    // 144 dpi gives 1.5; 48 dpi would give 0.5 and is raised to 1.
    return std::clamp(*dpi / usual_dpi, least_scale, greatest_scale);
}

double display_scale(const char* setting, const char* xft_dpi, std::FILE* err) {
    if (std::optional<double> scale = scale_from_setting(setting)) return *scale;
    // An empty setting fails as a scale too, but is passed over without a message.
    if (setting != nullptr && *setting != '\0')
        std::fprintf(err, "cpu-dashboard: ignoring PANELKIT_SCALE '%s' (want %s)\n", setting,
                     scale_wanted);
    return scale_from_dpi(xft_dpi).value_or(least_scale);
}
