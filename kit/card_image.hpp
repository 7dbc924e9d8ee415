#pragma once

#include <cstdint>
#include <vector>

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

// A rendered card: W x H words, row-major, the card inset by the margin.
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

// ARGB words, colour not premultiplied; 0 is fully transparent.
CardPixels render_card_image(const CardKey& key, CardInterior interior = CardInterior::shortcut);

// 0x00RRGGBB words: the card composed over the flat backdrop.
CardPixels render_card_opaque(const CardKey& key, CardInterior interior = CardInterior::shortcut);
