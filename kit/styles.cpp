/*
 * Turns colours and a font name into stored styles and hands out copies of them by name. Adding
 * needs display and screen set beforehand, as pixels and fonts come through them. A style is
 * stored only once it has a font, whereas the blank style returned from an empty registry has a
 * null one.
 */
#include "kit/styles.hpp"

#include <cstdio>
#include <utility>

#include "kit/colors.hpp"
#include "kit/fonts.hpp"

void StyleRegistry::add_style(std::string name, Rgb fill, Rgb border, Rgb frame, Rgb text,
                              const std::string& font_name) {
    Style style;
    style.fill_pixel = alloc_rgb(display, screen, fill);
    style.border_pixel = alloc_rgb(display, screen, border);
    style.frame_pixel = alloc_rgb(display, screen, frame);
    style.text_pixel = alloc_rgb(display, screen, text);
    style.fill_rgb = fill;
    style.border_rgb = border;
    style.frame_rgb = frame;
    style.text_rgb = text;
    style.valid = true;
    style.name = std::move(name);
    if (!font_name.empty()) style.font = load_font(display, font_name);
    // Each fallback runs only while font is still null, so an empty font_name starts at "fixed".
    if (style.font == nullptr) style.font = load_font(display, "fixed");
    if (style.font == nullptr) style.font = load_font(display, "helvetica");
    if (style.font != nullptr) {
        styles.push_back(std::move(style));
        return;
    }
    std::fputs("Failed to load any font (tried: ", stdout);
    if (!font_name.empty()) {
        std::fwrite(font_name.data(), 1, font_name.size(), stdout);
        std::fputs(", ", stdout);
    }
    std::fputs("fixed, helvetica)\n", stdout);
    // The program goes on for hours; the line should not wait in a buffer.
    std::fflush(stdout);
}

Style lookup_style(StyleRegistry& registry, const std::string& name) {
    if (!name.empty()) {
        for (const Style& style : registry.styles) {
            if (style.name == name) return style;
        }
    }
    if (registry.styles.empty()) return Style{};
    int32_t count = static_cast<int32_t>(registry.styles.size());
    // With two styles, an index of 2 or -1 becomes 0 and stays so for later calls; the empty check
    // above ensures that element 0 exists.
    if (registry.default_index < 0 || registry.default_index >= count) registry.default_index = 0;
    return registry.styles[registry.default_index];
}
