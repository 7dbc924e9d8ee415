#include "kit/fonts.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "kit/colors.hpp"
#include "kit/font_requests.hpp"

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

std::string misc_fixed_name(const char* pattern, bool bold, int size) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, bold ? "bold" : "medium", size);
    return name;
}

// The names a fixed font of this size and weight is looked for under, in
// turn, down to the "fixed" alias.
std::vector<std::string> fixed_font_names(int size, bool bold) {
    std::vector<std::string> names{
        misc_fixed_name("-misc-fixed-%s-r-normal--%d-*-75-75-c-*-iso8859-1", bold, size)};
    std::span<const int> fallbacks = bold ? std::span<const int>(bold_fallback_sizes)
                                          : std::span<const int>(medium_fallback_sizes);
    for (int fallback : fallbacks)
        names.push_back(misc_fixed_name("-misc-fixed-%s-r-normal--%d-*", bold, fallback));
    names.push_back("fixed");
    return names;
}

XFontStruct* load_fixed_font(Display* display, int size, bool bold) {
    for (const std::string& name : fixed_font_names(size, bold)) {
        if (XFontStruct* font = XLoadQueryFont(display, name.c_str())) return font;
    }
    return nullptr;
}

bool cached_entry(int32_t size, bool bold) {
    const std::vector<FixedFontEntry>& cache = fixed_font_cache();
    return std::any_of(cache.begin(), cache.end(), [&](const FixedFontEntry& entry) {
        return entry.size == size && entry.bold == bold;
    });
}

void remember_fixed_font(int32_t size, bool bold, XFontStruct* font) {
    std::vector<FixedFontEntry>& cache = fixed_font_cache();
    if (cache.size() < fixed_font_cache_capacity) cache.push_back({size, bold, font});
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
    remember_fixed_font(size, bold, font);
    return font;
}

// One batch for the named fonts and the first name of every fixed font not
// yet cached; a second only for the fixed fonts whose first name failed,
// with the rest of their names. Of the names of one fixed font the first
// that loads is kept, as one by one, and the fonts loaded beyond it are
// closed again.
void prefetch_fonts(Display* display, const std::vector<FixedFontWish>& wishes,
                    const std::vector<std::string>& names) {
    if (display == nullptr) return;
    // Named fonts join only where load_font would keep them.
    std::vector<std::string> first_names;
    if (!cache_disabled()) {
        for (const std::string& name : names) {
            if (!name.empty() && !font_cache().contains(FontKey{display, name}) &&
                std::find(first_names.begin(), first_names.end(), name) == first_names.end())
                first_names.push_back(name);
        }
    }
    const size_t named = first_names.size();
    struct Pending {
        int32_t size;
        bool bold;
        std::vector<std::string> names;
        XFontStruct* font = nullptr;
    };
    std::vector<Pending> pending;
    for (const FixedFontWish& wish : wishes) {
        const int32_t size = std::clamp(wish.pixel_size, least_fixed_size, greatest_fixed_size);
        const bool listed = std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.size == size && p.bold == wish.bold;
        });
        if (listed || cached_entry(size, wish.bold)) continue;
        pending.push_back({size, wish.bold, fixed_font_names(size, wish.bold)});
        first_names.push_back(pending.back().names.front());
    }
    const std::vector<XFontStruct*> first = load_query_fonts(display, first_names);
    for (size_t i = 0; i < named; ++i)
        if (first[i] != nullptr) font_cache()[FontKey{display, first_names[i]}] = first[i];

    std::vector<std::string> other_names;
    for (size_t i = 0; i < pending.size(); ++i) {
        pending[i].font = first[named + i];
        if (pending[i].font == nullptr)
            other_names.insert(other_names.end(), pending[i].names.begin() + 1,
                               pending[i].names.end());
    }
    const std::vector<XFontStruct*> others = load_query_fonts(display, other_names);
    size_t next = 0;
    for (Pending& p : pending) {
        if (p.font != nullptr) continue;
        for (size_t k = 1; k < p.names.size(); ++k, ++next) {
            if (p.font == nullptr)
                p.font = others[next];
            else if (others[next] != nullptr)
                XFreeFont(display, others[next]);
        }
    }
    for (const Pending& p : pending) remember_fixed_font(p.size, p.bold, p.font);
}

bool fixed_font_cached(int pixel_size, bool bold) {
    return cached_entry(std::clamp(pixel_size, least_fixed_size, greatest_fixed_size), bold);
}

void forget_display_fonts(Display* display) {
    std::erase_if(font_cache(), [&](const auto& entry) { return entry.first.display == display; });
    forget_fixed_fonts();
}

void forget_fixed_fonts() {
    fixed_font_cache().clear();
}
