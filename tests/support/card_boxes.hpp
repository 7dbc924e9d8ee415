#pragma once

// The box of a card image's visible pixels, worked out from every pixel, as
// the checks of boxes found more cheaply compare against.

#include <cstdint>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/rect.hpp"

// The smallest box holding every pixel of an image `width` pixels wide whose
// alpha is above 0; empty (width 0) when there is none.
inline Rect visible_box(const std::vector<uint32_t>& pixels, int width, int height) {
    int left = width, top = height, right = 0, bottom = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (pixels[static_cast<size_t>(j) * width + i] >> 24 == 0) continue;
            left = std::min(left, i);
            top = std::min(top, j);
            right = std::max(right, i + 1);
            bottom = std::max(bottom, j + 1);
        }
    }
    if (right == 0) return Rect{};
    return Rect{left, top, right - left, bottom - top};
}

inline Rect visible_box(const CardPixels& image) {
    return visible_box(image.pixels, image.width, image.height);
}
