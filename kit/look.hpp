#pragma once

#include <cstdint>
#include <optional>

#include "kit/contrast.hpp"
#include "kit/rgb.hpp"

struct Theme;

// The numbers and colours that shape rounded panels and cards. Rounded
// drawing is off until a theme switches it on.
struct Look {
    bool rounded = false;
    double radius_scale_large = 1.1;
    double radius_scale_small = 0.5;
    int32_t radius_base = 16;
    int32_t card_border_width = 1;
    int32_t shadow_offset_y = 6;
    int32_t shadow_blur = 16;
    double shadow_strength = 0.45;
    double top_lighten = 0.07;
    double bottom_darken = 0.05;
    Rgb backdrop_rgb{13, 17, 23};
    double scale = 1.0;  // of the lengths above, which hold at scale 1
    // The theme's colours made readable, when PANELKIT_CONTRAST=high asks
    // for them.
    std::optional<ReadablePalette> readable;
};

// The process-wide look.
Look& current_look();

// Takes the look from the selected theme (or none), unless PANELKIT_ROUNDED
// vetoes rounding, and the theme's readable palette under
// PANELKIT_CONTRAST=high.
void apply_theme_look(const Theme* theme);

// Sets the scale of the look's lengths (radius base, border band, shadow
// offset and blur), which the corner-radius rule's cap and size thresholds
// follow too.
void scale_look(double scale);

// A length of the look at its scale, rounded to whole pixels.
int32_t look_length(const Look& look, int32_t length);

// Rounded drawing is on and PANELKIT_ROUNDED (read at every call) is not
// exactly "0" or "off".
bool rounding_active();

// Corner radius of a panel of the given size; font_height 0 when no font.
int corner_radius(int font_height, int width, int height);
