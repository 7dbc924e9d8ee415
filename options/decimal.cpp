/*
 * Checks every character first, so that strtod only ever sees digits and at most one point.
 */
#include "options/decimal.hpp"

#include <cctype>
#include <cstdlib>
#include <string>

std::optional<double> plain_decimal(std::string_view text) {
    bool digit_seen = false, point_seen = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit_seen = true;
        } else if (c == '.' && !point_seen) {
            point_seen = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "." alone, while "5." and ".5" pass.
    if (!digit_seen) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}
