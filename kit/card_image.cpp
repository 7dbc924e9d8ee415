#include "kit/card_image.hpp"

#include "kit/card_shape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace card_shape;

uint32_t opaque_word(const CardKey& key, Rgb row, const PixelShape& shape) {
    const Rgb& backdrop = key.backdrop;
    const Rgb shadowed = mix_rgb(backdrop, Rgb{0, 0, 0}, shape.shadow);
    if (shape.coverage <= 0.0) return pack_word(0, shadowed.red, shadowed.green, shadowed.blue);
    Rgb mixed = mix_rgb(shadowed, card_colour(key, row, shape.distance), shape.coverage);
    return pack_word(0, mixed.red, mixed.green, mixed.blue);
}

// Rows first_row .. first_row + count - 1 of the image; `pixel` turns a row
// colour and a pixel's shape into the stored pixel, `solid` gives the pixel of
// a fully covered interior pixel from its row colour.
template <typename WordOf, typename SolidOf>
CardPixels render(const CardKey& key, CardInterior interior, int first_row, int count, WordOf pixel,
                  SolidOf solid) {
    const ImageShape shape(key);
    CardPixels out;
    out.width = shape.width;
    first_row = std::clamp(first_row, 0, shape.height);
    out.height = std::clamp(count, 0, shape.height - first_row);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        const int j = first_row + row;
        uint32_t* line = out.pixels.data() + static_cast<size_t>(row) * out.width;
        bool solid_row = interior == CardInterior::shortcut && shape.solid_row(j);
        const ImageShape::RowTerms terms = shape.row_terms(j);
        for (int i = 0; i < out.width; ++i) {
            if (solid_row && i == shape.solid_first) {
                std::fill(line + shape.solid_first, line + shape.solid_last + 1,
                          solid(shape.rows[j]));
                i = shape.solid_last;
                continue;
            }
            line[i] = pixel(key, shape.rows[j], shape.pixel(i, terms));
        }
    }
    return out;
}

uint32_t solid_image_word(Rgb row) {
    return pack_word(255, row.red, row.green, row.blue);
}

}  // namespace

int32_t card_margin(const CardKey& key) {
    // A blur below 0 fades like a blur of 1, which a blur of 0 already
    // leaves room for; taken as it is, it would crop the card or make the
    // image size negative.
    if (key.shadow_alpha > 0.0) {
        return std::abs(key.shadow_offset_y) + std::max(key.shadow_blur, 0) + 2;
    }
    return 2;
}

CardPixels render_card_image(const CardKey& key, CardInterior interior) {
    return render(key, interior, 0, card_image_height(key), image_word, solid_image_word);
}

CardPixels render_card_rows(const CardKey& key, int first_row, int count) {
    return render(key, CardInterior::shortcut, first_row, count, image_word, solid_image_word);
}

CardPixels render_card_opaque(const CardKey& key, CardInterior interior) {
    return render(key, interior, 0, card_image_height(key), opaque_word,
                  [](Rgb row) { return pack_word(0, row.red, row.green, row.blue); });
}

int32_t card_image_height(const CardKey& key) {
    return key.height + 2 * card_margin(key);
}

uint32_t blend_card_pixel(uint32_t card, uint32_t below) {
    const uint32_t alpha = card >> 24;
    if (alpha == 255) return card & 0xFFFFFF;
    if (alpha == 0) return below & 0xFFFFFF;
    const uint32_t rest = 255 - alpha;
    auto channel = [&](int shift) {
        return ((card >> shift & 0xFF) * alpha + (below >> shift & 0xFF) * rest) / 255 << shift;
    };
    return channel(16) | channel(8) | channel(0);
}
