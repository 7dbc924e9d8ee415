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

// Walks the image row by row; `word` turns a row colour and a pixel's shape
// into the stored word, `solid` gives the word of a fully covered interior
// pixel from its row colour.
template <typename WordOf, typename SolidOf>
CardPixels render(const CardKey& key, CardInterior interior, WordOf word, SolidOf solid) {
    int margin = card_margin(key);
    CardPixels out;
    out.width = key.width + 2 * margin;
    out.height = key.height + 2 * margin;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);

    std::vector<Rgb> rows = row_colours(key, margin, out.height);
    double half_width = key.width / 2.0;
    double half_height = key.height / 2.0;
    double radius = key.radius;
    // Nothing is more than opaque; beyond 1 the opacity would leave 0..1 and
    // an infinite one would make 0 x infinity of fully covered pixels.
    double alpha = std::min(key.shadow_alpha, 1.0);
    double blur = key.shadow_blur > 0 ? key.shadow_blur : 1;

    // The horizontal term depends on the column alone.
    std::vector<double> column_q(out.width);
    for (int i = 0; i < out.width; ++i) {
        column_q[i] = std::abs(i - margin + 0.5 - half_width) - (half_width - radius);
    }

    // The shortcut's bounds are clamped so that they never reach past the
    // card, whatever the radius and band; inside them the full computation
    // gives the row colour at full coverage. The inset is held within the
    // width, which already leaves no column, so the sums below stay in int.
    int band = std::max(key.border_width, 0);
    int inset = std::min(std::max(std::max(key.radius, 0), band), key.width);
    int solid_first = margin + inset + 1;
    int solid_last = margin + key.width - inset - 2;

    for (int j = 0; j < out.height; ++j) {
        int y = j - margin;
        uint32_t* line = out.pixels.data() + static_cast<size_t>(j) * out.width;
        bool solid_row = interior == CardInterior::shortcut && y > band &&
                         y < key.height - band - 1 && solid_first <= solid_last;
        double qy = std::abs(y + 0.5 - half_height) - (half_height - radius);
        double qs = std::abs(y - key.shadow_offset_y + 0.5 - half_height) - (half_height - radius);
        for (int i = 0; i < out.width; ++i) {
            if (solid_row && i == solid_first) {
                std::fill(line + solid_first, line + solid_last + 1, solid(rows[j]));
                i = solid_last;
                continue;
            }
            PixelShape shape;
            shape.distance = rounded_box_distance(column_q[i], qy, radius);
            shape.coverage = std::clamp(0.5 - shape.distance, 0.0, 1.0);
            if (alpha > 0.0) {
                double s = 0.5 - rounded_box_distance(column_q[i], qs, radius) / blur;
                double smooth = s <= 0.0 ? 0.0 : s >= 1.0 ? 1.0 : s * s * (3.0 - 2.0 * s);
                shape.shadow = alpha * smooth;
            }
            line[i] = word(key, rows[j], shape);
        }
    }
    return out;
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
    return render(key, interior, image_word,
                  [](Rgb row) { return pack_word(255, row.red, row.green, row.blue); });
}

CardPixels render_card_opaque(const CardKey& key, CardInterior interior) {
    return render(key, interior, opaque_word,
                  [](Rgb row) { return pack_word(0, row.red, row.green, row.blue); });
}
