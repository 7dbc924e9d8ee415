#pragma once

#include <cstdint>
#include <vector>

#include "kit/rect.hpp"
#include "kit/rgb.hpp"

// Everything that determines a card image.
struct CardKey {
    int32_t width = 0;
    int32_t height = 0;
    int32_t radius = 0;
    int32_t border_width = 0;
    int32_t shadow_offset_y = 0;
    int32_t shadow_blur = 0;
    double shadow_alpha = 0.0;
    Rgb top;
    Rgb bottom;
    Rgb border;
    Rgb backdrop;

    friend bool operator==(const CardKey&, const CardKey&) = default;
};

// A rendered card: W x H pixels, row-major, the card inset by the margin.
struct CardPixels {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Whether the fully covered interior is filled straight from the row
// colours or computed pixel by pixel like the rim; the pixels are the same.
enum class CardInterior { shortcut, computed };

// Pixels between the image edge and the card on each side.
int32_t card_margin(const CardKey& key);

// ARGB pixels, colour not premultiplied; 0 is fully transparent.
CardPixels render_card_image(const CardKey& key, CardInterior interior = CardInterior::shortcut);

// The image's height: the card's and a margin above and below it.
int32_t card_image_height(const CardKey& key);

// Rows first_row .. first_row + count - 1 of render_card_image's pixels, so
// that a large card can be composed a band at a time; rows past the image
// are left out.
CardPixels render_card_rows(const CardKey& key, int first_row, int count);

// One card pixel (ARGB, colour not premultiplied) composed over the pixel
// below it (0x..RRGGBB) into a 0x00RRGGBB pixel: the card's colour where it
// is opaque, the pixel below where it is transparent, else each channel
// (card x A + below x (255 - A)) / 255, truncated.
uint32_t blend_card_pixel(uint32_t card, uint32_t below);

// 0x00RRGGBB pixels: the card composed over the flat backdrop.
CardPixels render_card_opaque(const CardKey& key, CardInterior interior = CardInterior::shortcut);
