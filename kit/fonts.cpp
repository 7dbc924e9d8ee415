#include "kit/fonts.hpp"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/bitmap_fonts.hpp"
#include "kit/colors.hpp"
#include "kit/font_requests.hpp"
#include "kit/look.hpp"

namespace {

struct FontKey {
    Display* display;
    std::string name;
};

// Orders by connection first, then by name. std::less is used for the pointers because a plain <
// between unrelated pointers has no guaranteed order, which the map needs.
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

// A fixed font as the cache holds it: the size and weight asked, or under
// the readable look those of the server's bitmap that a text takes.
struct FixedFontKey {
    int32_t size;
    bool bold;
    bool bitmap;

    friend bool operator==(const FixedFontKey&, const FixedFontKey&) = default;
};

struct FixedFontEntry {
    FixedFontKey key;
    XFontStruct* font;
};

constexpr int least_fixed_size = 8;
constexpr int greatest_fixed_size = 64;

// Room for every size and weight there is, and as many bitmaps (there are
// fewer): widgets ask for sizes that follow the window's, and a size left
// out would be loaded (and never freed) again at every draw.
constexpr size_t fixed_font_cache_capacity = 4 * (greatest_fixed_size - least_fixed_size + 1);

bool bitmaps_only() {
    return current_look().readable.has_value();
}

// The family's bitmaps of both weights are asked for with one ListFonts.
constexpr std::string_view bitmap_pattern = "-misc-fixed-*-r-normal--*-*-*-*-c-*-iso8859-1";
constexpr uint16_t most_bitmaps_listed = 4096;

// A ListFonts sent ahead, whose answer is not read yet.
struct PendingListing {
    Display* display;
    xcb_list_fonts_cookie_t cookie;
};

// The fixed fonts loaded, the family's bitmaps on the server, listed once
// for the readable look (the list asked for ahead, or when a fixed font
// first needs it), and the listing sent ahead: forgotten together.
struct FixedFonts {
    std::vector<FixedFontEntry> loaded;
    std::optional<BitmapFonts> bitmaps;
    std::optional<PendingListing> pending;
};

FixedFonts& fixed_fonts() {
    static FixedFonts fonts;
    return fonts;
}

xcb_list_fonts_cookie_t send_listing(Display* display) {
    return xcb_list_fonts(XGetXCBConnection(display), most_bitmaps_listed,
                          static_cast<uint16_t>(bitmap_pattern.size()), bitmap_pattern.data());
}

// The answer to the ListFonts sent ahead for this display, else to one
// sent now.
void list_bitmaps(Display* display) {
    std::optional<PendingListing> pending = std::exchange(fixed_fonts().pending, std::nullopt);
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_list_fonts_cookie_t cookie =
        pending && pending->display == display ? pending->cookie : send_listing(display);
    std::vector<std::string> names;
    if (xcb_list_fonts_reply_t* reply = xcb_list_fonts_reply(connection, cookie, nullptr)) {
        for (xcb_str_iterator_t name = xcb_list_fonts_names_iterator(reply); name.rem > 0;
             xcb_str_next(&name))
            names.emplace_back(xcb_str_name(name.data), xcb_str_name_length(name.data));
        std::free(reply);
    }
    fixed_fonts().bitmaps = bitmap_fonts(names);
}

void list_bitmaps_once(Display* display) {
    if (bitmaps_only() && !fixed_fonts().bitmaps) list_bitmaps(display);
}

// The key a size and weight are cached under; none under the readable look
// before the bitmaps are listed. Where the server has no bitmap of the
// family the readable look takes the fonts of the usual one.
std::optional<FixedFontKey> fixed_font_key(int pixel_size, bool bold) {
    const int32_t size = std::clamp(pixel_size, least_fixed_size, greatest_fixed_size);
    if (!bitmaps_only()) return FixedFontKey{size, bold, false};
    if (!fixed_fonts().bitmaps) return std::nullopt;
    if (auto bitmap = bitmap_for(*fixed_fonts().bitmaps, size, bold))
        return FixedFontKey{bitmap->pixel_size, bitmap->bold, true};
    return FixedFontKey{size, bold, false};
}

// Tried in this order, not by nearness to the size asked for.
constexpr int bold_fallback_sizes[] = {18, 20, 15, 14, 13};
constexpr int medium_fallback_sizes[] = {20, 18, 13};

// The pattern must take a string and then an int, the weight and the size.
std::string misc_fixed_name(const char* pattern, bool bold, int size) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, bold ? "bold" : "medium", size);
    return name;
}

// The names a fixed font is looked for under, in turn, down to the "fixed"
// alias: a bitmap by its listed name, else the size and weight at 75 dpi,
// then other sizes.
std::vector<std::string> fixed_font_names(const FixedFontKey& key) {
    if (key.bitmap) {
        const BitmapFonts& bitmaps = *fixed_fonts().bitmaps;
        return {(key.bold ? bitmaps.bold : bitmaps.medium).at(key.size), "fixed"};
    }
    std::vector<std::string> names{
        misc_fixed_name("-misc-fixed-%s-r-normal--%d-*-75-75-c-*-iso8859-1", key.bold, key.size)};
    std::span<const int> fallbacks = key.bold ? std::span<const int>(bold_fallback_sizes)
                                              : std::span<const int>(medium_fallback_sizes);
    for (int fallback : fallbacks)
        names.push_back(misc_fixed_name("-misc-fixed-%s-r-normal--%d-*", key.bold, fallback));
    names.push_back("fixed");
    return names;
}

XFontStruct* load_fixed_font(Display* display, const FixedFontKey& key) {
    for (const std::string& name : fixed_font_names(key)) {
        if (XFontStruct* font = XLoadQueryFont(display, name.c_str())) return font;
    }
    return nullptr;
}

const FixedFontEntry* cached_entry(const FixedFontKey& key) {
    const std::vector<FixedFontEntry>& cache = fixed_fonts().loaded;
    auto found = std::find_if(cache.begin(), cache.end(),
                              [&](const FixedFontEntry& entry) { return entry.key == key; });
    return found != cache.end() ? &*found : nullptr;
}

void remember_fixed_font(const FixedFontKey& key, XFontStruct* font) {
    std::vector<FixedFontEntry>& cache = fixed_fonts().loaded;
    if (cache.size() < fixed_font_cache_capacity) cache.push_back({key, font});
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
    // A failure is not stored, so a name that did not load is asked of the server again at the
    // next call.
    if (font != nullptr && caching) font_cache()[FontKey{display, name}] = font;
    return font;
}

XFontStruct* fixed_font(Display* display, int pixel_size, bool bold) {
    if (display == nullptr) return nullptr;
    list_bitmaps_once(display);
    const FixedFontKey key = *fixed_font_key(pixel_size, bold);
    if (const FixedFontEntry* entry = cached_entry(key)) return entry->font;
    XFontStruct* font = load_fixed_font(display, key);
    remember_fixed_font(key, font);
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
        FixedFontKey key;
        std::vector<std::string> names;
        XFontStruct* font = nullptr;
    };
    if (!wishes.empty()) list_bitmaps_once(display);
    std::vector<Pending> pending;
    for (const FixedFontWish& wish : wishes) {
        const FixedFontKey key = *fixed_font_key(wish.pixel_size, wish.bold);
        const bool listed = std::any_of(pending.begin(), pending.end(),
                                        [&](const Pending& p) { return p.key == key; });
        if (listed || cached_entry(key) != nullptr) continue;
        pending.push_back({key, fixed_font_names(key)});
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
    for (const Pending& p : pending) remember_fixed_font(p.key, p.font);
}

bool fixed_font_cached(int pixel_size, bool bold) {
    const std::optional<FixedFontKey> key = fixed_font_key(pixel_size, bold);
    return key && cached_entry(*key) != nullptr;
}

void request_bitmap_fonts(Display* display) {
    if (display != nullptr && bitmaps_only() && !fixed_fonts().bitmaps && !fixed_fonts().pending)
        fixed_fonts().pending = PendingListing{display, send_listing(display)};
}

void forget_display_fonts(Display* display) {
    // Its answer, unread, would wait on the connection until it closes.
    if (fixed_fonts().pending && fixed_fonts().pending->display == display)
        xcb_discard_reply(XGetXCBConnection(display), fixed_fonts().pending->cookie.sequence);
    std::erase_if(font_cache(), [&](const auto& entry) { return entry.first.display == display; });
    forget_fixed_fonts();
}

void forget_fixed_fonts() {
    fixed_fonts() = FixedFonts{};
}
