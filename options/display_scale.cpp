#include "options/display_scale.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

constexpr double least_scale = 1.0;
constexpr double greatest_scale = 4.0;
constexpr double usual_dpi = 96.0;

// Digits with at most one point among or after them: no sign, exponent,
// hexadecimal, infinity or blanks, all of which strtod would take.
bool is_plain_decimal(std::string_view text) {
    bool digit_seen = false, point_seen = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit_seen = true;
        } else if (c == '.' && !point_seen) {
            point_seen = true;
        } else {
            return false;
        }
    }
    return digit_seen;
}

std::optional<double> plain_decimal(const char* value) {
    if (value == nullptr || !is_plain_decimal(value)) return std::nullopt;
    return std::strtod(value, nullptr);
}

}  // namespace

std::optional<double> scale_from_setting(const char* value) {
    std::optional<double> scale = plain_decimal(value);
    if (!scale || *scale < least_scale || *scale > greatest_scale) return std::nullopt;
    return scale;
}

std::optional<double> scale_from_dpi(const char* value) {
    std::optional<double> dpi = plain_decimal(value);
    if (!dpi || *dpi <= 0.0) return std::nullopt;
    return std::clamp(*dpi / usual_dpi, least_scale, greatest_scale);
}

double display_scale(const char* setting, const char* xft_dpi, std::FILE* err) {
    if (std::optional<double> scale = scale_from_setting(setting)) return *scale;
    if (setting != nullptr && *setting != '\0')
        std::fprintf(err, "cpu-dashboard: ignoring PANELKIT_SCALE '%s' (want %s)\n", setting,
                     scale_wanted);
    return scale_from_dpi(xft_dpi).value_or(least_scale);
}
