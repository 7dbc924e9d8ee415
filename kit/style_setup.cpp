/*
 * Builds the style registry in two steps: one binds it to the display, the window and the screen's
 * default GC, which belongs to Xlib and must not be freed; the other appends the styles and
 * settles which is the default.
 */
#include "kit/style_setup.hpp"

#include "kit/contrast.hpp"
#include "kit/theme_colors.hpp"

StyleRegistry bound_style_registry(Display* display, Window window) {
    StyleRegistry registry;
    registry.display = display;
    registry.window = window;
    registry.screen = DefaultScreen(display);
    registry.gc = DefaultGC(display, registry.screen);
    registry.default_index = 0;
    return registry;
}

void add_dashboard_styles(StyleRegistry& registry) {
    registry.add_style(
        "default", theme_rgb_or(&Theme::panel, {225, 225, 225}),
        theme_rgb_or(&Theme::border, {120, 120, 120}), theme_rgb_or(&Theme::muted, {60, 60, 60}),
        readable_or(&ReadablePalette::text, theme_rgb_or(&Theme::text, {20, 20, 20})),
        dashboard_style_font);
    registry.add_style("dark", {45, 45, 48}, {20, 20, 22}, {200, 200, 200}, {240, 240, 240},
                       dashboard_style_font);

    // add_style drops a style that gets no font, so "default" is looked up by name; without it,
    // default_index stays as it was.
    for (size_t i = 0; i < registry.styles.size(); ++i) {
        if (registry.styles[i].name == "default") {
            registry.default_index = static_cast<int32_t>(i);
            break;
        }
    }
}
