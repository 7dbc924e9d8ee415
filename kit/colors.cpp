#include "kit/colors.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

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

int mix_component(int from, int to, double t) {
    double from_value = from;
    return static_cast<int>(std::lround((to - from_value) * t + from_value));
}

}  // namespace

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
    ColorKey key{display, screen, pack(r, g, b)};
    if (caching) {
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
    }
    XColor color{};
    color.red = xcolor_component(r);
    color.green = xcolor_component(g);
    color.blue = xcolor_component(b);
    color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, screen), &color)) {
        return BlackPixel(display, screen);
    }
    if (caching) cache[key] = color.pixel;
    return color.pixel;
}

unsigned long alloc_rgb(Display* display, int screen, const Rgb& rgb) {
    return alloc_color(display, screen, rgb.red, rgb.green, rgb.blue);
}

Rgb mix_rgb(const Rgb& from, const Rgb& to, double t) {
    return Rgb{mix_component(from.red, to.red, t), mix_component(from.green, to.green, t),
               mix_component(from.blue, to.blue, t)};
}
