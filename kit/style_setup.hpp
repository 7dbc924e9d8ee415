#pragma once

#include <X11/Xlib.h>

#include "kit/styles.hpp"

// The font of both of the dashboard's styles.
inline constexpr const char* dashboard_style_font = "-misc-fixed-medium-r-normal--13-*";

// The dashboard's registry, shared by every widget, in two steps: bound to
// the display, the window, the default screen and its GC, still without
// styles; then its two styles, "default" in the selected theme's colours
// (grey without a theme), then "dark", with "default" as the default style.
StyleRegistry bound_style_registry(Display* display, Window window);
void add_dashboard_styles(StyleRegistry& registry);
