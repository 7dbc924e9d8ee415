#pragma once

// A colour as three 8-bit components held in ints; nothing clamps them.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};
