#pragma once

// How far apart two colours stay for every reader, as the checks of the
// readable palette measure it.

#include <algorithm>
#include <limits>

#include "kit/contrast.hpp"

// The smallest CIEDE2000 difference of two colours over every colour vision.
inline double least_difference(Rgb one, Rgb other) {
    double least = std::numeric_limits<double>::infinity();
    for (ColourVision vision : colour_visions)
        least = std::min(least,
                         ciede2000(lab_of(simulate(one, vision)), lab_of(simulate(other, vision))));
    return least;
}
