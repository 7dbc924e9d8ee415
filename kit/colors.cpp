#include "kit/colors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

struct ColorKey {
    Display* display;
    int screen;
    uint32_t packed;
};

struct ColorKeyLess {
    bool operator()(const ColorKey& a, const ColorKey& b) const {
        if (a.display != b.display) return std::less<Display*>{}(a.display, b.display);
        if (a.screen != b.screen) return a.screen < b.screen;
        return a.packed < b.packed;
    }
};

using ColorCache = std::map<ColorKey, unsigned long, ColorKeyLess>;

ColorCache& color_cache() {
    static ColorCache cache;
    return cache;
}

// The colours looked up lately, in front of the cache: a frame asks for the
// same few dozen colours again and again, and a slot costs one comparison
// where the map costs a walk down its tree. A slot holds only what the
// cache holds, and the cache forgets nothing, so a slot is never stale.
struct RecentColour {
    ColorKey key{nullptr, 0, 0};
    unsigned long pixel = 0;
};

constexpr size_t recent_slots = 256;

std::array<RecentColour, recent_slots>& recent_colours() {
    static std::array<RecentColour, recent_slots> recent;
    return recent;
}

RecentColour& recent_slot(const ColorKey& key) {
    // The colour's three bytes folded, with the screen, into a slot.
    uint32_t mixed = key.packed * 2654435761u + static_cast<uint32_t>(key.screen);
    return recent_colours()[mixed >> 24];
}

bool same_key(const ColorKey& a, const ColorKey& b) {
    return a.display == b.display && a.screen == b.screen && a.packed == b.packed;
}

// Remembers the pixel in the cache and its recent slot.
void remember(ColorCache& cache, const ColorKey& key, unsigned long pixel) {
    cache[key] = pixel;
    recent_slot(key) = RecentColour{key, pixel};
}

// Only the low eight bits of a component reach the server, so only they
// take part in the key.
uint32_t low_byte(int component) {
    return static_cast<uint32_t>(component) & 255u;
}

uint32_t pack(int r, int g, int b) {
    return low_byte(r) << 16 | low_byte(g) << 8 | low_byte(b);
}

// The component times 256 in a 16-bit field: 255 becomes 65280.
unsigned short xcolor_component(int component) {
    return static_cast<unsigned short>(low_byte(component) << 8);
}

// A channel's mask as its offset and its largest value.
struct Channel {
    int offset = 0;
    unsigned long largest = 0;
};

Channel channel_of(unsigned long mask) {
    Channel channel;
    if (mask == 0) return channel;
    while ((mask >> channel.offset & 1) == 0) ++channel.offset;
    channel.largest = mask >> channel.offset;
    return channel;
}

// The server's colormap entry of a true-colour channel: the index rescaled
// to 16 bits, then to the visual's bits, then to 16 bits again.
unsigned long channel_entry(unsigned long index, unsigned long largest, int bits_per_rgb) {
    const unsigned shift = 16 - bits_per_rgb;
    const unsigned long most = (1ul << bits_per_rgb) - 1;
    return (((index * 65535) / largest >> shift) * 65535) / most;
}

// The index of the entry nearest the component once rounded to the
// visual's bits; of two as near, the first.
unsigned long channel_index(unsigned short component, const Channel& channel, int bits_per_rgb) {
    if (channel.largest == 0) return 0;
    const unsigned shift = 16 - bits_per_rgb;
    const long most = (1l << bits_per_rgb) - 1;
    const long resolved = ((static_cast<long>(component) >> shift) * 65535) / most;
    unsigned long nearest = 0;
    long nearest_distance = -1;
    for (unsigned long index = 0; index <= channel.largest; ++index) {
        long distance = std::labs(
            static_cast<long>(channel_entry(index, channel.largest, bits_per_rgb)) - resolved);
        if (nearest_distance < 0 || distance < nearest_distance) {
            nearest = index;
            nearest_distance = distance;
        }
    }
    return nearest;
}

// What the program knows of one screen's colours: whether its pixels can be
// worked out, and, where every colour takes a cell of the colormap, the
// colours it holds cells for.
struct ScreenColours {
    bool true_colour = false;
    TrueColourFormat format;
    bool takes_cells = false;
    std::vector<std::pair<uint32_t, unsigned long>> held;  // packed colour, pixel
};

// Cells the program takes at most, so that other clients keep theirs; a
// gradient would otherwise take one for nearly every length it is drawn at.
constexpr size_t most_cells = 64;

using ScreenKey = std::pair<Display*, int>;

ScreenColours& screen_colours(Display* display, int screen) {
    static std::map<ScreenKey, ScreenColours> screens;
    auto found = screens.find(ScreenKey{display, screen});
    if (found != screens.end()) return found->second;
    ScreenColours colours;
    const Visual* visual = DefaultVisual(display, screen);
    colours.true_colour = visual->c_class == TrueColor;
    colours.format = TrueColourFormat{visual->red_mask, visual->green_mask, visual->blue_mask,
                                      visual->bits_per_rgb, DefaultDepth(display, screen)};
    colours.takes_cells = visual->c_class == PseudoColor || visual->c_class == GrayScale ||
                          visual->c_class == DirectColor;
    return screens.emplace(ScreenKey{display, screen}, colours).first->second;
}

bool holds(const ScreenColours& colours, uint32_t packed) {
    return std::any_of(colours.held.begin(), colours.held.end(),
                       [&](const auto& colour) { return colour.first == packed; });
}

// The pixel of the held colour nearest to `packed`, or `otherwise`.
unsigned long nearest_held(const ScreenColours& colours, uint32_t packed, unsigned long otherwise) {
    auto component = [](uint32_t colour, int shift) {
        return static_cast<int>(colour >> shift & 255);
    };
    long best = -1;
    unsigned long pixel = otherwise;
    for (const auto& [held, held_pixel] : colours.held) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            long d = component(held, shift) - component(packed, shift);
            distance += d * d;
        }
        if (best < 0 || distance < best) {
            best = distance;
            pixel = held_pixel;
        }
    }
    return pixel;
}

}  // namespace

unsigned long true_colour_pixel(const TrueColourFormat& format, unsigned short red,
                                unsigned short green, unsigned short blue) {
    const Channel r = channel_of(format.red_mask);
    const Channel g = channel_of(format.green_mask);
    const Channel b = channel_of(format.blue_mask);
    unsigned long pixel = channel_index(red, r, format.bits_per_rgb) << r.offset |
                          channel_index(green, g, format.bits_per_rgb) << g.offset |
                          channel_index(blue, b, format.bits_per_rgb) << b.offset;
    // A 32-bit visual's pixels carry every bit outside the channels, alpha.
    if (format.depth >= 32)
        pixel |= ~(format.red_mask | format.green_mask | format.blue_mask) & 0xFFFFFFFFul;
    return pixel;
}

bool cache_disabled() {
    enum class Setting { unread, caching_on, caching_off };
    static Setting setting = Setting::unread;
    if (setting == Setting::unread) {
        const char* value = std::getenv("PANELKIT_NO_CACHE");
        bool off =
            value != nullptr && (std::strcmp(value, "1") == 0 || std::strcmp(value, "on") == 0);
        setting = off ? Setting::caching_off : Setting::caching_on;
    }
    return setting == Setting::caching_off;
}

unsigned long alloc_color(Display* display, int screen, int r, int g, int b) {
    ColorCache& cache = color_cache();
    bool caching = !cache_disabled();
    const uint32_t packed = pack(r, g, b);
    ColorKey key{display, screen, packed};
    if (caching) {
        RecentColour& recent = recent_slot(key);
        if (recent.key.display != nullptr && same_key(recent.key, key)) return recent.pixel;
        auto found = cache.find(key);
        if (found != cache.end()) {
            recent = RecentColour{key, found->second};
            return found->second;
        }
    }
    XColor color{};
    color.red = xcolor_component(r);
    color.green = xcolor_component(g);
    color.blue = xcolor_component(b);
    color.flags = DoRed | DoGreen | DoBlue;
    ScreenColours& colours = screen_colours(display, screen);
    // With the cache on, a true-colour pixel costs no round trip.
    if (caching && colours.true_colour) {
        unsigned long pixel = true_colour_pixel(colours.format, color.red, color.green, color.blue);
        remember(cache, key, pixel);
        return pixel;
    }
    if (colours.takes_cells && colours.held.size() >= most_cells && !holds(colours, packed)) {
        unsigned long pixel = nearest_held(colours, packed, BlackPixel(display, screen));
        if (caching) remember(cache, key, pixel);
        return pixel;
    }
    if (!XAllocColor(display, DefaultColormap(display, screen), &color)) {
        // Not remembered, so that a later call asks again.
        return nearest_held(colours, packed, BlackPixel(display, screen));
    }
    if (colours.takes_cells && !holds(colours, packed))
        colours.held.emplace_back(packed, color.pixel);
    if (caching) remember(cache, key, color.pixel);
    return color.pixel;
}

unsigned long exact_pixel(Display* display, int screen, unsigned short red, unsigned short green,
                          unsigned short blue, unsigned long otherwise) {
    const ScreenColours& colours = screen_colours(display, screen);
    if (!cache_disabled() && colours.true_colour)
        return true_colour_pixel(colours.format, red, green, blue);
    XColor color{};
    color.red = red;
    color.green = green;
    color.blue = blue;
    color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, screen), &color)) return otherwise;
    return color.pixel;
}

unsigned long alloc_rgb(Display* display, int screen, const Rgb& rgb) {
    return alloc_color(display, screen, rgb.red, rgb.green, rgb.blue);
}
