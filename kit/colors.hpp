#pragma once

#include <X11/Xlib.h>

#include "kit/rgb.hpp"

// Colour allocation with a process-wide cache keyed by display, screen and
// colour; PANELKIT_NO_CACHE ("1" or "on", read once) turns the cache off.

// Always a usable pixel: the screen's black pixel when allocation fails.
unsigned long alloc_color(Display* display, int screen, int r, int g, int b);
unsigned long alloc_rgb(Display* display, int screen, const Rgb& rgb);

// How a true-colour visual turns colours into pixels: its channel masks,
// the bits of its colormap entries and its depth.
struct TrueColourFormat {
    unsigned long red_mask = 0;
    unsigned long green_mask = 0;
    unsigned long blue_mask = 0;
    int bits_per_rgb = 8;
    int depth = 24;
};

// The pixel a true-colour X server answers XAllocColor with for these
// 16-bit components, worked out without asking it: each component is
// rounded to the visual's bits and matched with the nearest entry of the
// channel's colormap, as the server does.
unsigned long true_colour_pixel(const TrueColourFormat& format, unsigned short red,
                                unsigned short green, unsigned short blue);

// A colour of 16-bit components, outside the cache: worked out on a
// true-colour screen (unless PANELKIT_NO_CACHE is set), asked of the server
// elsewhere; `otherwise` when the server has no cell for it.
unsigned long exact_pixel(Display* display, int screen, unsigned short red, unsigned short green,
                          unsigned short blue, unsigned long otherwise);

// Forgets the colours and screens of a connection about to close: one
// opened later may have its address.
void forget_display_colours(Display* display);

// Whether PANELKIT_NO_CACHE turned the colour and font-name caches off;
// settled at the first call and never read again.
bool cache_disabled();

// The process-wide setting cache_disabled settles, unread until then.
enum class CacheSetting { unread, caching_on, caching_off };
CacheSetting& cache_setting();
