#include "app/icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/rgb.hpp"

namespace {

constexpr double picture_side = 32.0;

struct RoundedSquare {
    double left, top, side, radius;
};
constexpr RoundedSquare frame{1, 1, 30, 6};
constexpr RoundedSquare face{2, 2, 28, 5};

// The gauge: bands along an arc over the upper half of a circle, fractions
// of the scale running from 0 at nine o'clock to 1 at three o'clock.
constexpr double centre_x = 16;
constexpr double centre_y = 20;
constexpr double band_radius = 10;
constexpr double band_width = 5;
constexpr double warn_at = 0.7;
constexpr double crit_at = 0.9;
constexpr double needle_at = 0.63;
constexpr double needle_length = 8;
constexpr double needle_width = 2;
constexpr double hub_radius = 2.5;

constexpr Rgb frame_rgb{60, 60, 60};
constexpr Rgb face_rgb{255, 255, 255};
constexpr Rgb ok_rgb{0, 170, 70};
constexpr Rgb warn_rgb{220, 180, 0};
constexpr Rgb crit_rgb{210, 40, 30};
constexpr Rgb needle_rgb{20, 20, 20};

// Samples per pixel along each axis; each sample takes the colour of the
// topmost shape over it, so edges are exact area averages without seams.
constexpr int samples = 8;

bool in_square(const RoundedSquare& square, double x, double y) {
    double half = square.side / 2;
    double qx = std::abs(x - (square.left + half)) - (half - square.radius);
    double qy = std::abs(y - (square.top + half)) - (half - square.radius);
    if (qx > square.radius || qy > square.radius) return false;
    if (qx <= 0 || qy <= 0) return true;
    return qx * qx + qy * qy <= square.radius * square.radius;
}

// The colour of the topmost shape at (x, y), or null outside the picture.
// (ux, uy) is the needle's direction from the hub.
const Rgb* colour_at(double x, double y, double ux, double uy) {
    double dx = x - centre_x;
    double dy = y - centre_y;
    double squared = dx * dx + dy * dy;
    if (squared <= hub_radius * hub_radius) return &needle_rgb;
    double along = std::clamp(dx * ux + dy * uy, 0.0, needle_length);
    double across_x = dx - along * ux;
    double across_y = dy - along * uy;
    if (across_x * across_x + across_y * across_y <= needle_width * needle_width / 4)
        return &needle_rgb;
    constexpr double inner = band_radius - band_width / 2;
    constexpr double outer = band_radius + band_width / 2;
    if (dy <= 0 && squared >= inner * inner && squared <= outer * outer) {
        double fraction = 1 - std::atan2(-dy, dx) / std::numbers::pi;
        if (fraction <= warn_at) return &ok_rgb;
        return fraction <= crit_at ? &warn_rgb : &crit_rgb;
    }
    if (in_square(face, x, y)) return &face_rgb;
    if (in_square(frame, x, y)) return &frame_rgb;
    return nullptr;
}

}  // namespace

std::vector<uint32_t> render_icon(int size) {
    if (size <= 0) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    double unit = picture_side / size;
    double needle_angle = (1 - needle_at) * std::numbers::pi;
    double ux = std::cos(needle_angle);
    double uy = -std::sin(needle_angle);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            int covered = 0;
            double red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    double x = (column + (sx + 0.5) / samples) * unit;
                    double y = (row + (sy + 0.5) / samples) * unit;
                    if (const Rgb* colour = colour_at(x, y, ux, uy)) {
                        ++covered;
                        red += colour->red;
                        green += colour->green;
                        blue += colour->blue;
                    }
                }
            }
            if (covered == 0) continue;
            auto channel = [&](double sum) {
                return static_cast<uint32_t>(std::lround(sum / covered));
            };
            auto alpha = static_cast<uint32_t>(std::lround(255.0 * covered / (samples * samples)));
            pixels[static_cast<size_t>(row) * size + column] =
                alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    }
    return pixels;
}
