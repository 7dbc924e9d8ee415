/*
 * Turns a server's list of XLFD names into two size-ordered maps, one per weight, and picks from
 * them the bitmap for a requested size. Each name is split at its dashes, and one that fails a
 * check is skipped without stopping the scan. The choice then needs only the maps, whose ordering
 * makes both the nearest smaller size and the least size cheap to find.
 */
#include "kit/bitmap_fonts.hpp"

#include <charconv>
#include <string_view>

namespace {

// The fields of an XLFD name, which starts with a '-': foundry, family,
// weight, slant, set width, style, pixels, points, resolution across and
// down, spacing, average width, registry and encoding.
std::vector<std::string_view> xlfd_fields(std::string_view name) {
    // The views point into the characters of `name`, so its string must outlive them.
    std::vector<std::string_view> fields;
    if (name.empty() || name.front() != '-') return fields;
    name.remove_prefix(1);
    for (size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-')) {
        fields.push_back(name.substr(0, dash));
        name.remove_prefix(dash + 1);
    }
    fields.push_back(name);
    return fields;
}

// Gives 0 unless the whole field is a number that fits an int, so empty, "12a" and overflowing
// fields fail the callers' `<= 0` checks.
int number_of(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc{} && end == field.data() + field.size() ? value : 0;
}

// Setting bit 0x20 folds ASCII capitals, so `word` must be given in lower case.
bool named_lower_case(std::string_view field, std::string_view word) {
    if (field.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((field[i] | 0x20) != word[i]) return false;
    return true;
}

// The largest size of the map not above `size`.
std::optional<int> largest_up_to(const std::map<int, std::string>& sizes, int size) {
    // With sizes 10, 13 and 20, asking for 15 finds 20 and steps back to 13.
    auto above = sizes.upper_bound(size);
    if (above == sizes.begin()) return std::nullopt;
    return std::prev(above)->first;
}

}  // namespace

BitmapFonts bitmap_fonts(const std::vector<std::string>& names) {
    BitmapFonts fonts;
    for (const std::string& name : names) {
        const std::vector<std::string_view> fields = xlfd_fields(name);
        // The exact count also makes the fixed indexes below valid.
        if (fields.size() != 14) continue;
        const int pixels = number_of(fields[6]);
        if (pixels <= 0 || number_of(fields[11]) <= 0) continue;
        std::map<int, std::string>* weight = named_lower_case(fields[2], "bold")     ? &fonts.bold
                                             : named_lower_case(fields[2], "medium") ? &fonts.medium
                                                                                     : nullptr;
        if (weight == nullptr) continue;
        const bool at_75_dpi = fields[8] == "75" && fields[9] == "75";
        auto [kept, added] = weight->try_emplace(pixels, name);
        // The kept name passed the same count check, so its field 8 exists.
        if (!added && at_75_dpi && xlfd_fields(kept->second)[8] != "75") kept->second = name;
    }
    return fonts;
}

std::optional<FixedFontWish> bitmap_for(const BitmapFonts& fonts, int pixel_size, bool bold) {
    const std::map<int, std::string>& own = bold ? fonts.bold : fonts.medium;
    const std::map<int, std::string>& other = bold ? fonts.medium : fonts.bold;
    if (auto size = largest_up_to(own, pixel_size)) return FixedFontWish{*size, bold};
    if (bold) {
        // With bold 14 and medium 10 and 13, bold text at 12 gets medium 10.
        if (auto size = largest_up_to(fonts.medium, pixel_size)) return FixedFontWish{*size, false};
    }
    if (!own.empty()) return FixedFontWish{own.begin()->first, bold};
    if (!other.empty()) return FixedFontWish{other.begin()->first, !bold};
    return std::nullopt;
}
