#pragma once

#include <optional>
#include <string_view>

// A window geometry as X programs take it: [=][WIDTH][xHEIGHT][{+-}X[{+-}Y]],
// every part optional but not all of them.

// How a message names the form a geometry takes.
inline constexpr char geometry_form[] = "[WIDTHxHEIGHT][{+-}X{+-}Y]";

// The largest number any part may have: X coordinates and sizes are 16-bit.
inline constexpr int largest_geometry_number = 32767;

struct Geometry {
    std::optional<int> width;   // at least 1
    std::optional<int> height;  // at least 1
    std::optional<int> x;       // the offset's size; from the right when x_negative
    std::optional<int> y;       // from the bottom when y_negative
    bool x_negative = false;    // "-X": the window's right edge is X from the screen's
    bool y_negative = false;    // "-Y": its bottom edge is Y from the screen's

    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// The geometry `text` gives, or nullopt when it is not one: empty, a
// zero size, a sign inside a number, a number above 32767, or anything
// after the offsets.
std::optional<Geometry> parse_geometry(std::string_view text);
