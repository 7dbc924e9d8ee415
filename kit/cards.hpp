#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/rect.hpp"
#include "kit/rgb.hpp"

struct CardKeyHash {
    size_t operator()(const CardKey& key) const;
};

// A cached rendering; margin is the inset of the card in the image.
struct CardImage {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t margin = 0;
};

using CardCache = std::unordered_map<CardKey, CardImage, CardKeyHash>;

// The process-wide image cache, created on first use.
CardCache& card_cache();

// Composes a row of card pixels (ARGB, colour not premultiplied) over the
// little-endian 0x..RRGGBB pixels below them into 0x00RRGGBB pixels; the
// bytes below an opaque card pixel are not read.
void blend_card_row(const uint32_t* card, const unsigned char* below, uint32_t* out, int count);

// The part of the card image whose top-left pixel is (from_x, from_y),
// the size of `below`, composed over the pixels read back into `below`.
std::vector<uint32_t> blend_card_over(const CardImage& card, int from_x, int from_y, XImage* below);

// Rectangles in image coordinates that together cover exactly the pixels
// of the card image whose alpha is above 0, each pixel once: runs of such
// pixels in a row, a run merged with the same run on the rows below it.
std::vector<XRectangle> card_coverage(const CardImage& card);

// Whether the default screen takes 0x00RRGGBB pixels as its pixels, as the
// cards' blend needs.
bool pixels_are_32_bit_rgb(Display* display);

// Puts native 0x00RRGGBB pixels as an image of the default visual at (x, y);
// false when the image cannot be made or the server's pixels are not 32 bits.
bool put_card_pixels(Display* display, Drawable drawable, GC gc, std::vector<uint32_t>& pixels,
                     int width, int height, int x, int y);

// The drawable's pixels in the area, or null when the server refuses with
// BadMatch (part of a window's area off the screen, or a window not
// viewable); any other error goes to the error handler in place.
XImage* read_back_area(Display* display, Drawable drawable, int x, int y, int width, int height);

// Leaves the GC unclipped: no clip mask, clip origin 0, 0.
void reset_gc_clip(Display* display, GC gc);

// The key of the card draw_card draws over the rectangle from (x1, y1) to
// (x2, y2): the caller's colours and radius (at most half the smaller
// side), the current look's border and shadow.
CardKey card_key(int x1, int y1, int x2, int y2, int radius, Rgb top, Rgb bottom, Rgb border,
                 double shadow_scale, std::optional<Rgb> backdrop = std::nullopt);

// Draws an anti-aliased card over the drawable's contents, read back and
// blended (a frame of the card layer draws its cards with draw_frame_card,
// kit/card_layer.hpp, instead). False when the
// caller must paint something else (card too small, display not true
// colour with 8-bit channels at 0xRRGGBB, geometry unreadable, image not
// creatable).
bool draw_card(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2,
               int radius, Rgb top, Rgb bottom, Rgb border, double shadow_scale,
               std::optional<Rgb> backdrop = std::nullopt);
