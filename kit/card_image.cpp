#include "kit/card_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int round_to_int(double value) {
    return static_cast<int>(std::lround(value));
}

// round(from + (to - from) * t) per channel; the difference is taken in
// double, as channels far outside 0..255 would overflow an int.
Rgb toward(Rgb from, Rgb to, double t) {
    auto channel = [t](int a, int b) { return round_to_int(a + (static_cast<double>(b) - a) * t); };
    return Rgb{channel(from.red, to.red), channel(from.green, to.green),
               channel(from.blue, to.blue)};
}

uint32_t pack_word(int alpha, int red, int green, int blue) {
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | (static_cast<uint32_t>(red) & 0xFF) << 16 |
           (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
}

// Signed distance to a rounded box, negative inside, from the distances
// (qx, qy) of the point past the box shrunk by the radius.
double rounded_box_distance(double qx, double qy, double radius) {
    double outside_x = std::max(qx, 0.0);
    double outside_y = std::max(qy, 0.0);
    return std::sqrt(outside_x * outside_x + outside_y * outside_y) +
           std::min(std::max(qx, qy), 0.0) - radius;
}

std::vector<Rgb> row_colours(const CardKey& key, int margin, int image_height) {
    std::vector<Rgb> colours(image_height);
    for (int j = 0; j < image_height; ++j) {
        double t = 0.0;
        if (key.height >= 2) {
            t = std::clamp(static_cast<double>(j - margin) / (key.height - 1), 0.0, 1.0);
        }
        colours[j] = toward(key.top, key.bottom, t);
    }
    return colours;
}

// What the shape says about one pixel: its distance to the outline, how much
// of it the card covers and how dark the shadow under it is.
struct PixelShape {
    double distance = 0.0;
    double coverage = 0.0;
    double shadow = 0.0;
};

Rgb card_colour(const CardKey& key, Rgb row, double distance) {
    int band = key.border_width;
    if (band <= 0 || distance <= -band) return row;
    double u = std::clamp((distance + band) / band, 0.0, 1.0);
    return toward(row, key.border, u);
}

uint32_t image_word(const CardKey& key, Rgb row, const PixelShape& shape) {
    double opacity = shape.shadow * (1.0 - shape.coverage) + shape.coverage;
    if (opacity <= 0.0) return 0;
    int alpha = round_to_int(255.0 * opacity);
    if (shape.coverage <= 0.0) return pack_word(alpha, 0, 0, 0);
    Rgb colour = card_colour(key, row, shape.distance);
    double share = shape.coverage / opacity;
    return pack_word(alpha, round_to_int(colour.red * share), round_to_int(colour.green * share),
                     round_to_int(colour.blue * share));
}

uint32_t opaque_word(const CardKey& key, Rgb row, const PixelShape& shape) {
    const Rgb& backdrop = key.backdrop;
    Rgb shadowed{round_to_int(backdrop.red - backdrop.red * shape.shadow),
                 round_to_int(backdrop.green - backdrop.green * shape.shadow),
                 round_to_int(backdrop.blue - backdrop.blue * shape.shadow)};
    if (shape.coverage <= 0.0) return pack_word(0, shadowed.red, shadowed.green, shadowed.blue);
    Rgb mixed = toward(shadowed, card_colour(key, row, shape.distance), shape.coverage);
    return pack_word(0, mixed.red, mixed.green, mixed.blue);
}

// The shape of one card image, worked out once: the row colours, the
// column terms of the distances and the bounds of the solid interior.
struct ImageShape {
    const CardKey& key;
    int margin = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> rows;
    double half_width = 0.0;
    double half_height = 0.0;
    double radius = 0.0;
    double alpha = 0.0;
    double blur = 1.0;
    std::vector<double> column_q;  // the horizontal term, which depends on the column alone
    int band = 0;
    int solid_first = 0;
    int solid_last = 0;

    explicit ImageShape(const CardKey& card) : key(card) {
        margin = card_margin(key);
        width = key.width + 2 * margin;
        height = key.height + 2 * margin;
        rows = row_colours(key, margin, height);
        half_width = key.width / 2.0;
        half_height = key.height / 2.0;
        radius = key.radius;
        // Nothing is more than opaque; beyond 1 the opacity would leave 0..1
        // and an infinite one would make 0 x infinity of fully covered pixels.
        alpha = std::min(key.shadow_alpha, 1.0);
        blur = key.shadow_blur > 0 ? key.shadow_blur : 1;
        column_q.resize(width);
        for (int i = 0; i < width; ++i)
            column_q[i] = std::abs(i - margin + 0.5 - half_width) - (half_width - radius);
        // The shortcut's bounds are clamped so that they never reach past the
        // card, whatever the radius and band; inside them the full computation
        // gives the row colour at full coverage. The inset is held within the
        // width, which already leaves no column, so the sums below stay in int.
        band = std::max(key.border_width, 0);
        int inset = std::min(std::max(std::max(key.radius, 0), band), key.width);
        solid_first = margin + inset + 1;
        solid_last = margin + key.width - inset - 2;
    }

    bool solid_row(int j) const {
        int y = j - margin;
        return y > band && y < key.height - band - 1 && solid_first <= solid_last;
    }

    // The vertical terms of a row's distances to the card and to its shadow.
    struct RowTerms {
        double card = 0.0;
        double shadow = 0.0;
    };
    RowTerms row_terms(int j) const {
        int y = j - margin;
        return RowTerms{
            std::abs(y + 0.5 - half_height) - (half_height - radius),
            std::abs(y - key.shadow_offset_y + 0.5 - half_height) - (half_height - radius)};
    }

    PixelShape pixel(int i, const RowTerms& terms) const {
        PixelShape shape;
        shape.distance = rounded_box_distance(column_q[i], terms.card, radius);
        shape.coverage = std::clamp(0.5 - shape.distance, 0.0, 1.0);
        if (alpha > 0.0) {
            double s = 0.5 - rounded_box_distance(column_q[i], terms.shadow, radius) / blur;
            double smooth = s <= 0.0 ? 0.0 : s >= 1.0 ? 1.0 : s * s * (3.0 - 2.0 * s);
            shape.shadow = alpha * smooth;
        }
        return shape;
    }
};

// Rows first_row .. first_row + count - 1 of the image; `word` turns a row
// colour and a pixel's shape into the stored word, `solid` gives the word of
// a fully covered interior pixel from its row colour.
template <typename WordOf, typename SolidOf>
CardPixels render(const CardKey& key, CardInterior interior, int first_row, int count, WordOf word,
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
            line[i] = word(key, shape.rows[j], shape.pixel(i, terms));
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

CardBox visible_card_box(const CardKey& key) {
    const ImageShape shape(key);
    auto visible = [&](int i, int j) {
        return image_word(key, shape.rows[j], shape.pixel(i, shape.row_terms(j))) >> 24 != 0;
    };
    auto row_visible = [&](int j) {
        for (int i = 0; i < shape.width; ++i)
            if (visible(i, j)) return true;
        return false;
    };
    // From each edge inwards to the first row or column with a visible pixel:
    // only the margins are looked at, not the card.
    int top = 0;
    while (top < shape.height && !row_visible(top)) ++top;
    if (top == shape.height) return CardBox{};
    int bottom = shape.height;
    while (!row_visible(bottom - 1)) --bottom;
    auto column_visible = [&](int i) {
        for (int j = top; j < bottom; ++j)
            if (visible(i, j)) return true;
        return false;
    };
    int left = 0;
    while (!column_visible(left)) ++left;
    int right = shape.width;
    while (!column_visible(right - 1)) --right;
    return CardBox{left, top, right - left, bottom - top};
}
