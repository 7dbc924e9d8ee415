#pragma once

#include <vector>

#include "widgets/display_list.hpp"

// The items each widget played into the frame last time, in the table's
// order, and the look they were played in, so that the next frame draws
// only where they changed.
struct PlayedItems {
    using Lists = std::vector<DisplayList>;

    Lists lists;
    // The lists played the frame before, whose capacity the next frame records
    // into.
    Lists spare;
    std::vector<bool> drawn;        // a hidden widget draws nothing
    std::vector<bool> spare_drawn;  // the same of the frame before, recorded into next
    bool rounded = false;
    bool valid = false;
};
