#pragma once

// The renderer's arithmetic, shared by the kit's files that render card
// images whole (kit/card_image.cpp) or in pieces (kit/card_pieces.cpp); not
// for use outside the kit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/card_image.hpp"

namespace card_shape {

inline int round_to_int(double value) {
    return static_cast<int>(std::lround(value));
}

inline uint32_t pack_word(int alpha, int red, int green, int blue) {
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | (static_cast<uint32_t>(red) & 0xFF) << 16 |
           (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
}

// Signed distance to a rounded box, negative inside, from the distances
// (qx, qy) of the point past the box shrunk by the radius.
inline double rounded_box_distance(double qx, double qy, double radius) {
    double outside_x = std::max(qx, 0.0);
    double outside_y = std::max(qy, 0.0);
    return std::sqrt(outside_x * outside_x + outside_y * outside_y) +
           std::min(std::max(qx, qy), 0.0) - radius;
}

inline std::vector<Rgb> row_colours(const CardKey& key, int margin, int image_height) {
    std::vector<Rgb> colours(image_height);
    for (int j = 0; j < image_height; ++j) {
        double t = 0.0;
        if (key.height >= 2) {
            t = std::clamp(static_cast<double>(j - margin) / (key.height - 1), 0.0, 1.0);
        }
        colours[j] = mix_rgb(key.top, key.bottom, t);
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

inline Rgb card_colour(const CardKey& key, Rgb row, double distance) {
    int band = key.border_width;
    if (band <= 0 || distance <= -band) return row;
    double u = std::clamp((distance + band) / band, 0.0, 1.0);
    return mix_rgb(row, key.border, u);
}

inline uint32_t image_word(const CardKey& key, Rgb row, const PixelShape& shape) {
    double opacity = shape.shadow * (1.0 - shape.coverage) + shape.coverage;
    if (opacity <= 0.0) return 0;
    int alpha = round_to_int(255.0 * opacity);
    if (shape.coverage <= 0.0) return pack_word(alpha, 0, 0, 0);
    Rgb colour = card_colour(key, row, shape.distance);
    double share = shape.coverage / opacity;
    return pack_word(alpha, round_to_int(colour.red * share), round_to_int(colour.green * share),
                     round_to_int(colour.blue * share));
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

}  // namespace card_shape
