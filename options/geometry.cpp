#include "options/geometry.hpp"

namespace {

// The digits at the front of `text`, taken off it; nullopt when there are
// none or they make a number above largest_geometry_number.
std::optional<int> take_number(std::string_view& text) {
    int value = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > largest_geometry_number) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool take_char(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// A signed offset ("+N" or "-N") at the front of `text`: its size and
// whether it counts from the far edge. False when there is none or it is
// malformed; `seen` tells the two apart.
bool take_offset(std::string_view& text, std::optional<int>& offset, bool& negative, bool& seen) {
    seen = !text.empty() && (text.front() == '+' || text.front() == '-');
    if (!seen) return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    offset = take_number(text);
    return offset.has_value();
}

}  // namespace

std::optional<Geometry> parse_geometry(std::string_view text) {
    Geometry geometry;
    take_char(text, '=');
    if (text.empty()) return std::nullopt;
    if (text.front() >= '0' && text.front() <= '9') {
        geometry.width = take_number(text);
        if (!geometry.width) return std::nullopt;
    }
    if (take_char(text, 'x') || take_char(text, 'X')) {
        geometry.height = take_number(text);
        if (!geometry.height) return std::nullopt;
    }
    if (geometry.width == 0 || geometry.height == 0) return std::nullopt;
    bool seen = false;
    if (take_offset(text, geometry.x, geometry.x_negative, seen)) {
        if (!take_offset(text, geometry.y, geometry.y_negative, seen) && seen) return std::nullopt;
    } else if (seen) {
        return std::nullopt;
    }
    if (!text.empty()) return std::nullopt;
    return geometry;
}
