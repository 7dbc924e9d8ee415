#pragma once

#include <X11/Xlib.h>

#include "kit/rgb.hpp"

// Colour allocation with a process-wide cache keyed by display, screen and
// colour; PANELKIT_NO_CACHE ("1" or "on", read once) turns the cache off.

// Always a usable pixel: the screen's black pixel when allocation fails.
unsigned long alloc_color(Display* display, int screen, int r, int g, int b);
unsigned long alloc_rgb(Display* display, int screen, const Rgb& rgb);

// The colour a fraction t of the way from `from` to `to`; t is not clamped.
Rgb mix_rgb(const Rgb& from, const Rgb& to, double t);

// Whether PANELKIT_NO_CACHE turned the colour and font-name caches off;
// settled at the first call and never read again.
bool cache_disabled();
