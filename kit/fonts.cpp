#include "kit/fonts.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "kit/colors.hpp"

namespace {

struct FontKey {
    Display* display;
    std::string name;
};

struct FontKeyLess {
    bool operator()(const FontKey& a, const FontKey& b) const {
        if (a.display != b.display) return std::less<Display*>{}(a.display, b.display);
        return a.name < b.name;
    }
};

using FontCache = std::map<FontKey, XFontStruct*, FontKeyLess>;

FontCache& font_cache() {
    static FontCache cache;
    return cache;
}

struct FixedFontEntry {
    int32_t size;
    bool bold;
    XFontStruct* font;
};

constexpr int least_fixed_size = 8;
constexpr int greatest_fixed_size = 64;

// Room for every size and weight there is: widgets ask for sizes that follow
// the window's, and a size left out would be loaded (and never freed) again
// at every draw.
constexpr size_t fixed_font_cache_capacity = 2 * (greatest_fixed_size - least_fixed_size + 1);

std::vector<FixedFontEntry>& fixed_font_cache() {
    static std::vector<FixedFontEntry> cache;
    return cache;
}

constexpr int bold_fallback_sizes[] = {18, 20, 15, 14, 13};
constexpr int medium_fallback_sizes[] = {20, 18, 13};

XFontStruct* load_misc_fixed(Display* display, const char* pattern, const char* weight, int size) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, weight, size);
    return XLoadQueryFont(display, name);
}

XFontStruct* load_fixed_font(Display* display, int size, bool bold) {
    const char* weight = bold ? "bold" : "medium";
    XFontStruct* font =
        load_misc_fixed(display, "-misc-fixed-%s-r-normal--%d-*-75-75-c-*-iso8859-1", weight, size);
    std::span<const int> fallbacks = bold ? std::span<const int>(bold_fallback_sizes)
                                          : std::span<const int>(medium_fallback_sizes);
    for (int fallback : fallbacks) {
        if (font != nullptr) break;
        font = load_misc_fixed(display, "-misc-fixed-%s-r-normal--%d-*", weight, fallback);
    }
    if (font == nullptr) font = XLoadQueryFont(display, "fixed");
    return font;
}

}  // namespace

XFontStruct* load_font(Display* display, const std::string& name) {
    if (name.empty()) return nullptr;
    bool caching = !cache_disabled();
    if (caching) {
        FontCache& cache = font_cache();
        auto found = cache.find(FontKey{display, name});
        if (found != cache.end()) return found->second;
    }
    XFontStruct* font = XLoadQueryFont(display, name.c_str());
    if (font != nullptr && caching) font_cache()[FontKey{display, name}] = font;
    return font;
}

XFontStruct* fixed_font(Display* display, int pixel_size, bool bold) {
    if (display == nullptr) return nullptr;
    std::vector<FixedFontEntry>& cache = fixed_font_cache();
    int32_t size = std::clamp(pixel_size, least_fixed_size, greatest_fixed_size);
    auto found = std::find_if(cache.begin(), cache.end(), [&](const FixedFontEntry& entry) {
        return entry.size == size && entry.bold == bold;
    });
    if (found != cache.end()) return found->font;
    XFontStruct* font = load_fixed_font(display, size, bold);
    if (cache.size() < fixed_font_cache_capacity) cache.push_back({size, bold, font});
    return font;
}
