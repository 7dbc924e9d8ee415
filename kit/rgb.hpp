#pragma once

#include <cmath>

// A colour as three 8-bit components held in ints; nothing clamps them.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour a fraction t of the way from `from` to `to`, each channel
// rounded half away from zero; t is not clamped. The difference is taken in
// double, as channels far outside 0..255 would overflow an int.
inline Rgb mix_rgb(const Rgb& from, const Rgb& to, double t) {
    auto channel = [t](int a, int b) {
        return static_cast<int>(std::lround((static_cast<double>(b) - a) * t + a));
    };
    return Rgb{channel(from.red, to.red), channel(from.green, to.green),
               channel(from.blue, to.blue)};
}
