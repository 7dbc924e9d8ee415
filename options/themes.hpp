#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

// The built-in colour themes.

struct ThemeColor {
    uint8_t red, green, blue;
};

struct Theme {
    const char* name;
    const char* title;
    const char* description;
    uint8_t dark;
    ThemeColor background, text, panel, accent, highlight, border, muted, green, yellow, red,
        series_1, series_2, series_3, series_4, series_5, series_6, series_7, series_8;
};

extern const Theme theme_table[12];
// Null until a theme is selected; never cleared afterwards.
extern const Theme* current_theme;

// The entry whose name equals `name` byte for byte, or null.
const Theme* find_theme(std::string_view name);

// The heading and one line per entry: name, description, dark or light.
void print_theme_list(std::FILE* stream);
