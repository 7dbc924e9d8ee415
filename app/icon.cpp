#include "app/icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/rgb.hpp"

namespace {

struct RoundedSquare {
    double left, top, side, radius;
};

// One size's drawing, in pixels. The gauge's bands run along the upper half
// of a circle, fractions of the scale going from 0 at nine o'clock to 1 at
// three o'clock; the needle stands at 45 degrees, where a line of whole
// pixels is a clean staircase.
struct IconDesign {
    int size;
    RoundedSquare frame;
    double frame_width;
    double centre_x, centre_y;
    double inner_radius, outer_radius;
    double needle_length, needle_width, hub_radius;
    // Needle and hub drawn whole pixels at a time: at the small sizes a
    // smoothed needle is a grey smudge.
    bool crisp_needle;
};

// The hub's centre lies on a pixel corner, so the needle leaving it at 45
// degrees runs through pixel centres.
constexpr IconDesign designs[] = {
    {16, {0, 0, 16, 3}, 1, 8, 11, 3, 6, 4, 1, 1, true},
    {24, {1, 1, 22, 4}, 1, 12, 15, 5.5, 9, 6, 1.5, 1.6, true},
    {32, {1, 1, 30, 6}, 1, 16, 20, 7.5, 12.5, 8, 2, 2.5, false},
    {48, {1, 1, 46, 9}, 2, 24, 30, 11, 19, 12, 3, 4, false},
};

constexpr double warn_at = 0.7;
constexpr double crit_at = 0.9;
constexpr double needle_at = 0.75;

constexpr Rgb frame_rgb{60, 60, 60};
constexpr Rgb face_rgb{255, 255, 255};
constexpr Rgb ok_rgb{0, 170, 70};
constexpr Rgb warn_rgb{220, 180, 0};
constexpr Rgb crit_rgb{210, 40, 30};
constexpr Rgb needle_rgb{20, 20, 20};

// Samples per pixel along each axis; each sample takes the colour of the
// topmost shape over it, so curved edges are exact area averages without
// seams, and edges on pixel boundaries stay sharp.
constexpr int samples = 8;

bool in_square(const RoundedSquare& square, double x, double y) {
    double half = square.side / 2;
    double qx = std::abs(x - (square.left + half)) - (half - square.radius);
    double qy = std::abs(y - (square.top + half)) - (half - square.radius);
    if (qx > square.radius || qy > square.radius) return false;
    if (qx <= 0 || qy <= 0) return true;
    return qx * qx + qy * qy <= square.radius * square.radius;
}

RoundedSquare inset(const RoundedSquare& square, double by) {
    return {square.left + by, square.top + by, square.side - 2 * by, square.radius - by};
}

bool on_needle(const IconDesign& design, double x, double y) {
    double dx = x - design.centre_x;
    double dy = y - design.centre_y;
    if (dx * dx + dy * dy <= design.hub_radius * design.hub_radius) return true;
    double angle = (1 - needle_at) * std::numbers::pi;
    double ux = std::cos(angle);
    double uy = -std::sin(angle);
    double along = std::clamp(dx * ux + dy * uy, 0.0, design.needle_length);
    double across_x = dx - along * ux;
    double across_y = dy - along * uy;
    return across_x * across_x + across_y * across_y <=
           design.needle_width * design.needle_width / 4;
}

// The colour of the topmost shape at (x, y) apart from the needle, or null
// outside the picture.
const Rgb* colour_below_needle(const IconDesign& design, double x, double y) {
    double dx = x - design.centre_x;
    double dy = y - design.centre_y;
    double squared = dx * dx + dy * dy;
    if (dy <= 0 && squared >= design.inner_radius * design.inner_radius &&
        squared <= design.outer_radius * design.outer_radius) {
        double fraction = 1 - std::atan2(-dy, dx) / std::numbers::pi;
        if (fraction <= warn_at) return &ok_rgb;
        return fraction <= crit_at ? &warn_rgb : &crit_rgb;
    }
    if (in_square(inset(design.frame, design.frame_width), x, y)) return &face_rgb;
    if (in_square(design.frame, x, y)) return &frame_rgb;
    return nullptr;
}

uint32_t argb(const Rgb& colour, uint32_t alpha) {
    return alpha << 24 | static_cast<uint32_t>(colour.red) << 16 |
           static_cast<uint32_t>(colour.green) << 8 | static_cast<uint32_t>(colour.blue);
}

// The pixel whose top left corner is (column, row), averaged over its samples.
uint32_t smooth_pixel(const IconDesign& design, int column, int row) {
    int covered = 0;
    double red = 0, green = 0, blue = 0;
    for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
            double x = column + (sx + 0.5) / samples;
            double y = row + (sy + 0.5) / samples;
            const Rgb* colour = !design.crisp_needle && on_needle(design, x, y)
                                    ? &needle_rgb
                                    : colour_below_needle(design, x, y);
            if (colour == nullptr) continue;
            ++covered;
            red += colour->red;
            green += colour->green;
            blue += colour->blue;
        }
    }
    if (covered == 0) return 0;
    auto channel = [&](double sum) { return static_cast<int>(std::lround(sum / covered)); };
    auto alpha = static_cast<uint32_t>(std::lround(255.0 * covered / (samples * samples)));
    return argb({channel(red), channel(green), channel(blue)}, alpha);
}

}  // namespace

std::vector<uint32_t> render_icon(int size) {
    const IconDesign* design = std::find_if(std::begin(designs), std::end(designs),
                                            [size](const IconDesign& d) { return d.size == size; });
    if (design == std::end(designs)) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            bool needle = design->crisp_needle && on_needle(*design, column + 0.5, row + 0.5);
            pixels[static_cast<size_t>(row) * size + column] =
                needle ? argb(needle_rgb, 255) : smooth_pixel(*design, column, row);
        }
    }
    return pixels;
}
