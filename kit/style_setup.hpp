#pragma once

#include <X11/Xlib.h>

#include "kit/styles.hpp"

// The dashboard's registry, shared by every widget and bound to the default
// screen and its GC: "default" in the selected theme's colours (grey without
// a theme), then "dark", with "default" as the default style.
StyleRegistry make_style_registry(Display* display, Window window);
