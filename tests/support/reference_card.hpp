#pragma once

#include "kit/card_image.hpp"

// The 100 x 50 card whose pixels the renderer's table gives: a dark panel
// with the default look's border band and shadow.
inline CardKey reference_card_key() {
    CardKey key;
    key.width = 100;
    key.height = 50;
    key.radius = 8;
    key.border_width = 1;
    key.shadow_offset_y = 6;
    key.shadow_blur = 16;
    key.shadow_alpha = 0.45;
    key.top = {30, 34, 39};
    key.bottom = {12, 16, 22};
    key.border = {139, 148, 158};
    key.backdrop = {13, 17, 23};
    return key;
}
