#pragma once

// The dashboard's registry made in one step, for the tests and benchmarks
// that draw widgets with no fonts to load ahead of their styles'.

#include <X11/Xlib.h>

#include "kit/style_setup.hpp"
#include "kit/styles.hpp"

inline StyleRegistry make_style_registry(Display* display, Window window) {
    StyleRegistry registry = bound_style_registry(display, window);
    add_dashboard_styles(registry);
    return registry;
}
