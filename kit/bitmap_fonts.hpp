#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/fonts.hpp"

// The fonts of a family that the server holds as bitmaps of their own size,
// as the readable look draws only with them: a scaled instance of a bitmap
// blurs and breaks its strokes.

// Each weight's bitmaps by pixel size, with the name each is opened by.
struct BitmapFonts {
    std::map<int, std::string> bold;
    std::map<int, std::string> medium;
};

// The bitmaps among XLFD names as the server lists them. A scalable font
// has 0 for its pixel size, and an instance the server would scale for a
// pattern has 0 for its average width; neither is a bitmap. Of the names of
// one size and weight the first at 75 dpi is kept, else the first: the one
// a name of that size at 75 dpi opens.
BitmapFonts bitmap_fonts(const std::vector<std::string>& names);

// The bitmap a text asked at that size and weight is drawn with: the
// largest of its weight not above the size; for a bold text below every
// bold bitmap, the largest regular one not above the size, which is shorter
// than the size asked and so still fits where the layout made room for it;
// where neither weight has one that small, the least of the weight asked,
// else of the other. Nothing when the family has no bitmap at all.
std::optional<FixedFontWish> bitmap_for(const BitmapFonts& fonts, int pixel_size, bool bold);
