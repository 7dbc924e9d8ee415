#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <unordered_map>

#include "kit/card_image.hpp"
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

// Draws an anti-aliased card over the drawable's contents. False when the
// caller must paint something else (card too small, display not 24-bit
// true colour, geometry unreadable, image not creatable).
bool draw_card(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2,
               int radius, Rgb top, Rgb bottom, Rgb border, double shadow_scale,
               std::optional<Rgb> backdrop = std::nullopt);
