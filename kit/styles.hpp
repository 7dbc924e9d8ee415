#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/rgb.hpp"

// A named bundle of four colours, their pixels and a font.
struct Style {
    unsigned long fill_pixel = 0;
    unsigned long border_pixel = 0;
    unsigned long frame_pixel = 0;
    unsigned long text_pixel = 0;
    Rgb fill_rgb;
    Rgb border_rgb;
    Rgb frame_rgb;
    Rgb text_rgb;
    bool valid = false;
    XFontStruct* font = nullptr;
    std::string name;
};

struct StyleRegistry {
    std::vector<Style> styles;
    Display* display = nullptr;
    Window window = 0;
    int screen = 0;
    GC gc = nullptr;
    int32_t default_index = 0;

    // Appends the style, or reports on standard output and drops it when no
    // font can be loaded (font_name, then "fixed", then "helvetica").
    void add_style(std::string name, Rgb fill, Rgb border, Rgb frame, Rgb text,
                   const std::string& font_name);
};

// A copy of the style named `name`, else of the default style (repairing an
// out-of-range default_index), else the blank style.
Style lookup_style(StyleRegistry& registry, const std::string& name);
