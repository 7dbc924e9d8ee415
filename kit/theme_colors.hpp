#pragma once

#include "kit/rgb.hpp"
#include "options/themes.hpp"

// The catalogue's 8-bit theme colours widened to the kit's Rgb.

Rgb to_rgb(ThemeColor color);

// The slot of current_theme (e.g. &Theme::panel) widened to Rgb, or the
// fallback when no theme is selected or slot is null.
Rgb theme_rgb_or(ThemeColor Theme::*slot, Rgb fallback);
