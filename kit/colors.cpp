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
    // On a true-colour screen, each channel's share of the pixel by the
    // component's eight bits, red, green and blue.
    std::array<std::array<unsigned long, 256>, 3> channel_pixels{};
    bool takes_cells = false;
    std::vector<std::pair<uint32_t, unsigned long>> held;  // packed colour, pixel
};

// The bits a 32-bit visual's pixels carry outside the channels: alpha.
unsigned long alpha_bits(const TrueColourFormat& format) {
    if (format.depth < 32) return 0;
    return ~(format.red_mask | format.green_mask | format.blue_mask) & 0xFFFFFFFFul;
}

// One channel's part of the pixel for a 16-bit component.
unsigned long channel_part(unsigned long mask, unsigned short component, int bits_per_rgb) {
    const Channel channel = channel_of(mask);
    return channel_index(component, channel, bits_per_rgb) << channel.offset;
}

void work_out_channel_pixels(ScreenColours& colours) {
    const TrueColourFormat& format = colours.format;
    const unsigned long masks[3] = {format.red_mask, format.green_mask, format.blue_mask};
    for (int c = 0; c < 3; ++c)
        for (int byte = 0; byte < 256; ++byte)
            colours.channel_pixels[c][byte] =
                channel_part(masks[c], xcolor_component(byte), format.bits_per_rgb);
}

// A colour's pixel on a true-colour screen, as true_colour_pixel works it
// out, from each channel's share.
unsigned long known_true_colour_pixel(const ScreenColours& colours, int r, int g, int b) {
    return alpha_bits(colours.format) | colours.channel_pixels[0][low_byte(r)] |
           colours.channel_pixels[1][low_byte(g)] | colours.channel_pixels[2][low_byte(b)];
}

// Cells the program takes at most, so that other clients keep theirs; a
// gradient would otherwise take one for nearly every length it is drawn at.
constexpr size_t most_cells = 64;

using ScreenKey = std::pair<Display*, int>;

// The screens met so far. A frame asks of one screen over and over; its
// entry stays where it is in the map until its connection is forgotten.
struct ScreenTables {
    std::map<ScreenKey, ScreenColours> screens;
    ScreenKey last_key{nullptr, 0};
    ScreenColours* last = nullptr;
};

ScreenTables& screen_tables() {
    static ScreenTables tables;
    return tables;
}

ScreenColours& screen_colours(Display* display, int screen) {
    ScreenTables& tables = screen_tables();
    ScreenKey& last_key = tables.last_key;
    ScreenColours*& last = tables.last;
    std::map<ScreenKey, ScreenColours>& screens = tables.screens;
    if (last != nullptr && last_key == ScreenKey{display, screen}) return *last;
    auto found = screens.find(ScreenKey{display, screen});
    if (found != screens.end()) {
        last_key = found->first;
        last = &found->second;
        return found->second;
    }
    ScreenColours colours;
    const Visual* visual = DefaultVisual(display, screen);
    colours.true_colour = visual->c_class == TrueColor;
    colours.format = TrueColourFormat{visual->red_mask, visual->green_mask, visual->blue_mask,
                                      visual->bits_per_rgb, DefaultDepth(display, screen)};
    if (colours.true_colour) work_out_channel_pixels(colours);
    colours.takes_cells = visual->c_class == PseudoColor || visual->c_class == GrayScale ||
                          visual->c_class == DirectColor;
    last_key = ScreenKey{display, screen};
    last = &screens.emplace(last_key, colours).first->second;
    return *last;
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
    return channel_part(format.red_mask, red, format.bits_per_rgb) |
           channel_part(format.green_mask, green, format.bits_per_rgb) |
           channel_part(format.blue_mask, blue, format.bits_per_rgb) | alpha_bits(format);
}

CacheSetting& cache_setting() {
    static CacheSetting setting = CacheSetting::unread;
    return setting;
}

bool cache_disabled() {
    CacheSetting& setting = cache_setting();
    if (setting == CacheSetting::unread) {
        const char* value = std::getenv("PANELKIT_NO_CACHE");
        bool off =
            value != nullptr && (std::strcmp(value, "1") == 0 || std::strcmp(value, "on") == 0);
        setting = off ? CacheSetting::caching_off : CacheSetting::caching_on;
    }
    return setting == CacheSetting::caching_off;
}

unsigned long alloc_color(Display* display, int screen, int r, int g, int b) {
    ColorCache& cache = color_cache();
    bool caching = !cache_disabled();
    // With the cache on, a true-colour pixel costs no round trip, and is
    // the same every time: it needs no entry of its own.
    if (caching) {
        ScreenColours& colours = screen_colours(display, screen);
        if (colours.true_colour) return known_true_colour_pixel(colours, r, g, b);
    }
    const uint32_t packed = pack(r, g, b);
    ColorKey key{display, screen, packed};
    if (caching) {
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
    }
    XColor color{};
    color.red = xcolor_component(r);
    color.green = xcolor_component(g);
    color.blue = xcolor_component(b);
    color.flags = DoRed | DoGreen | DoBlue;
    ScreenColours& colours = screen_colours(display, screen);
    if (colours.takes_cells && colours.held.size() >= most_cells && !holds(colours, packed)) {
        unsigned long pixel = nearest_held(colours, packed, BlackPixel(display, screen));
        if (caching) cache[key] = pixel;
        return pixel;
    }
    if (!XAllocColor(display, DefaultColormap(display, screen), &color)) {
        // Not remembered, so that a later call asks again.
        return nearest_held(colours, packed, BlackPixel(display, screen));
    }
    if (colours.takes_cells && !holds(colours, packed))
        colours.held.emplace_back(packed, color.pixel);
    if (caching) cache[key] = color.pixel;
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

void forget_display_colours(Display* display) {
    ColorCache& cache = color_cache();
    std::erase_if(cache, [&](const auto& entry) { return entry.first.display == display; });
    ScreenTables& tables = screen_tables();
    std::erase_if(tables.screens, [&](const auto& entry) { return entry.first.first == display; });
    tables.last = nullptr;
    tables.last_key = ScreenKey{nullptr, 0};
}
