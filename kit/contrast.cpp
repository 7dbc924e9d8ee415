/*
 * Measures how well colours read and differ, and builds from those measures the palette that high
 * contrast draws with. An 8-bit colour is first turned into linear light, from which come
 * luminance and contrast ratio, CIELAB and its differences, and the simulated colour visions.
 * readable_palette gathers a look's surfaces, moves text, secondary and track colours until they
 * reach their ratio on them, and takes the levels from a table where the look is listed. The last
 * functions compute nothing: they read the palette kept in the current look and fall back to the
 * caller's colours when it has none.
 */
#include "kit/contrast.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "kit/theme_colors.hpp"
#include "options/themes.hpp"

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// The sRGB transfer function undone, for each 8-bit component; worked out
// once, since the kinds' colours and the level colours' search ask for it
// hundreds of thousands of times.
double linear_component(int component) {
    // Filled during the first call; later calls only index it.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // The straight piece covers components 0 to 10 (10 / 255 is about 0.0392); 11, at
            // about 0.0431, is the first to take the power.
            linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    // A component outside 0 to 255 reads the nearest end of the table instead of memory beyond it.
    return table[std::clamp(component, 0, 255)];
}

// Undoes linear_component. The clamp comes first because a simulated colour can leave 0 to 1: pure
// green under protanopia has a red of 1.052583, which becomes 255, and a blue of -0.048116, which
// becomes 0.
int srgb_component(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255));
}

// The D65 white in CIE XYZ.
constexpr double white_x = 0.95047, white_y = 1.0, white_z = 1.08883;

// The cube root of CIELAB, with a straight line near zero. The two meet at t = (6/29)^3, where
// both give 6/29; at t = 0 the line gives 4/29, which makes the lightness of black 116 * 4/29 - 16
// = 0.
double lab_f(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

// The colour difference is asked for millions of times in the level
// colours' search: plain products and roots in place of pow and hypot, whose care for
// extreme values CIELAB's small ones do not need.
double seventh_power(double x) {
    const double squared = x * x;
    return squared * squared * squared * x;
}
constexpr double twenty_five_to_the_seventh = 6103515625.0;

double length(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// atan2 answers from -180 to 180 degrees, while the hue arithmetic of ciede2000 expects 0 to 360:
// -90 becomes 270.
double degrees(double radians) {
    const double d = radians * 180.0 / std::numbers::pi;
    return d < 0 ? d + 360.0 : d;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Machado, Oliveira and Fernandes (2009), severity 1.0, rows of linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
// In all three matrices each row adds up to 1 within a millionth, so greys stay grey under every
// simulation. A changed coefficient has to keep that sum.
constexpr Matrix protanopia_matrix{{{0.152286, 1.052583, -0.204868},
                                    {0.114503, 0.786281, 0.099216},
                                    {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix deuteranopia_matrix{{{0.367322, 0.860646, -0.227968},
                                      {0.280085, 0.672501, 0.047413},
                                      {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia_matrix{{{1.255528, -0.076749, -0.178779},
                                    {-0.078411, 0.930809, 0.147602},
                                    {0.004733, 0.691367, 0.303900}}};

// The lowest ratio decides, since a colour must read on the least favourable surface. With no
// surfaces the result is infinity, so any ratio counts as met.
double worst_ratio(Rgb colour, std::span<const Rgb> surfaces) {
    double worst = std::numeric_limits<double>::infinity();
    for (const Rgb& surface : surfaces) worst = std::min(worst, contrast_ratio(colour, surface));
    return worst;
}

// The margin raises the bar: 4.5 is tested as 4.635, and 3.0 as 3.09.
bool reads_on(Rgb colour, std::span<const Rgb> surfaces, double ratio) {
    return worst_ratio(colour, surfaces) >= ratio * ratio_margin;
}

}  // namespace

double relative_luminance(Rgb colour) {
    return 0.2126 * linear_component(colour.red) + 0.7152 * linear_component(colour.green) +
           0.0722 * linear_component(colour.blue);
}

double contrast_ratio(Rgb a, Rgb b) {
    // Ordering the luminances makes the arguments interchangeable, and the 0.05 keeps black from
    // dividing by zero: white on black is 1.05 / 0.05 = 21.
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LinearRgb linear_of(Rgb colour) {
    return LinearRgb{linear_component(colour.red), linear_component(colour.green),
                     linear_component(colour.blue)};
}

Rgb srgb_of(LinearRgb colour) {
    return Rgb{srgb_component(colour.red), srgb_component(colour.green),
               srgb_component(colour.blue)};
}

Lab lab_of(Rgb colour) {
    const LinearRgb c = linear_of(colour);
    const double x = 0.4124564 * c.red + 0.3575761 * c.green + 0.1804375 * c.blue;
    const double y = 0.2126729 * c.red + 0.7151522 * c.green + 0.0721750 * c.blue;
    const double z = 0.0193339 * c.red + 0.1191920 * c.green + 0.9503041 * c.blue;
    // Each row of factors above adds up to the white's own X, Y or Z, so white divides out to
    // about 1 in all three and greys end with a and b close to 0. Changing the white means
    // changing the factors with it.
    const double fx = lab_f(x / white_x), fy = lab_f(y / white_y), fz = lab_f(z / white_z);
    return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& one, const Lab& other) {
    const double c1 = length(one.a, one.b), c2 = length(other.a, other.b);
    const double c_mean7 = seventh_power((c1 + c2) / 2);
    // Stretches the a axis for dull colours: g nears 0.5 at chroma 0, is about 0.15 at a mean
    // chroma of 25 and fades to 0 for vivid ones. Only a is scaled; the chromas and hues below are
    // taken anew from it.
    const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + twenty_five_to_the_seventh)));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * other.a;
    const double cp1 = length(a1, one.b), cp2 = length(a2, other.b);
    // The hue of a grey is taken as 0.
    const double h1 = cp1 == 0 ? 0 : degrees(std::atan2(one.b, a1));
    const double h2 = cp2 == 0 ? 0 : degrees(std::atan2(other.b, a2));

    const double dl = other.lightness - one.lightness;
    const double dc = cp2 - cp1;
    double dh = 0;
    // With a grey on either side there is no hue to compare, so the difference stays 0. Otherwise
    // it goes the short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    // Turns the angle into a distance comparable with dl and dc: the same angle counts for more
    // between vivid colours than between dull ones.
    const double dbig_h = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double l_mean = (one.lightness + other.lightness) / 2;
    const double cp_mean = (cp1 + cp2) / 2;
    // Left as the plain sum when one colour is grey: its hue is 0, so the sum is already the
    // other's hue.
    double h_mean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) {
            h_mean /= 2;
        } else {
            // The mean across the 0 mark: 300 and 20 add up to 320 and give 340, while 350 and 20
            // add up to 370 and give 5. Plain halving would land on the opposite side of the
            // circle.
            h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t =
        1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
        0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
    // A bump around hue 275, in the blues, 30 at its peak and almost nothing far from it; it
    // confines the rotation term rt to that region.
    const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cp_mean7 = seventh_power(cp_mean);
    const double rc = 2 * std::sqrt(cp_mean7 / (cp_mean7 + twenty_five_to_the_seventh));
    const double l50 = (l_mean - 50) * (l_mean - 50);
    // Lightness differences count in full around L* 50 and for less toward either end: at a mean
    // of 100 the divisor is about 1.75.
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -std::sin(radians(2 * d_theta)) * rc;
    const double tl = dl / sl, tc = dc / sc, th = dbig_h / sh;
    // The cross term can be negative, but rt stays within about 1.74 of zero, short of the 2 at
    // which the sum under the root could drop below zero.
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

// The result is not clamped and may lie outside 0 to 1; srgb_of does that when 8-bit colours are
// wanted. Every kind of vision must return or set the matrix in the switch, as it is dereferenced
// right after.
LinearRgb simulate_linear(LinearRgb colour, ColourVision vision) {
    const Matrix* matrix = nullptr;
    switch (vision) {
        case ColourVision::normal:
            return colour;
        case ColourVision::protanopia:
            matrix = &protanopia_matrix;
            break;
        case ColourVision::deuteranopia:
            matrix = &deuteranopia_matrix;
            break;
        case ColourVision::tritanopia:
            matrix = &tritanopia_matrix;
            break;
    }
    const std::array<double, 3> in{colour.red, colour.green, colour.blue};
    std::array<double, 3> out{};
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            out[row] += (*matrix)[row][column] * in[column];
    return LinearRgb{out[0], out[1], out[2]};
}

Rgb simulate(Rgb colour, ColourVision vision) {
    // Returned as it came, without the trip through linear light and back.
    if (vision == ColourVision::normal) return colour;
    return srgb_of(simulate_linear(linear_of(colour), vision));
}

// Each stretch is rescaled to a fraction from 0 to 1: position 0.3 mixes ok and warn at 0.5, and
// 0.8 mixes warn and crit at (0.8 - 0.6) / 0.4 = 0.5. Positions beyond the ends hold the end
// colours, and a NaN, failing every comparison, gives crit.
Rgb level_gradient_rgb(const LevelColours& levels, double position) {
    if (position <= 0.0) return levels.ok;
    if (position < 0.6) return mix_rgb(levels.ok, levels.warn, position / 0.6);
    if (position < 1.0) return mix_rgb(levels.warn, levels.crit, (position - 0.6) / 0.4);
    return levels.crit;
}

std::vector<Rgb> look_surfaces(const Theme* theme) {
    if (theme == nullptr) return {white};
    // The gradient's strengths come from a default-constructed Look, not from current_look().
    const Look look;
    std::vector<Rgb> surfaces;
    for (Rgb fill : {to_rgb(theme->background), to_rgb(theme->panel)}) {
        surfaces.push_back(mix_rgb(fill, white, look.top_lighten));
        surfaces.push_back(mix_rgb(fill, black, look.bottom_darken));
    }
    return surfaces;
}

// Tries 128 even steps from the colour toward the extreme and returns the first that reads on all
// surfaces. Step 0 mixes in nothing, so a colour that already reads needs no move. The extreme
// itself is returned untested, even where it too falls short of the ratio.
Rgb readable_against(Rgb colour, std::span<const Rgb> surfaces, double ratio) {
    const Rgb extreme =
        worst_ratio(white, surfaces) >= worst_ratio(black, surfaces) ? white : black;
    constexpr int steps = 128;
    for (int step = 0; step < steps; ++step) {
        const Rgb moved = mix_rgb(colour, extreme, static_cast<double>(step) / steps);
        if (reads_on(moved, surfaces, ratio)) return moved;
    }
    return extreme;
}

namespace {

// The level colours of each look, as bench/level_search.cpp finds them: of
// the triples on its grid that keep every bound, the nearest the theme's
// own green, yellow and red (the widgets' own for the default look).
struct LookLevels {
    // Compared with Theme::name exactly; "default" also stands for having no theme.
    std::string_view look;
    LevelColours levels;
};
constexpr LookLevels readable_level_table[] = {
    {"default", {{21, 132, 97}, {140, 114, 6}, {143, 26, 23}}},
    {"github-dark", {{45, 187, 139}, {252, 184, 5}, {254, 91, 86}}},
    {"one-dark", {{130, 184, 61}, {251, 216, 157}, {245, 136, 152}}},
    {"dracula", {{53, 254, 209}, {228, 234, 95}, {255, 155, 144}}},
    {"monokai", {{54, 253, 221}, {242, 227, 78}, {255, 168, 148}}},
    {"tokyo-night", {{130, 188, 55}, {252, 211, 159}, {250, 123, 148}}},
    {"catppuccin-mocha", {{115, 196, 63}, {252, 223, 165}, {250, 150, 169}}},
    {"nord", {{69, 245, 226}, {245, 229, 81}, {253, 177, 154}}},
    {"solarized-dark", {{165, 180, 56}, {253, 219, 155}, {229, 151, 148}}},
    {"gruvbox-dark", {{163, 243, 205}, {200, 239, 2}, {254, 161, 129}}},
    {"github-light", {{40, 117, 88}, {143, 94, 7}, {128, 17, 28}}},
    {"catppuccin-latte", {{2, 69, 40}, {121, 89, 1}, {179, 32, 88}}},
    {"solarized-light", {{13, 69, 26}, {94, 99, 2}, {135, 69, 86}}},
};

}  // namespace

// A table hit is returned without being checked against the surfaces, so a listed theme whose
// colours change keeps its old levels until the table is written again.
LevelColours readable_levels(const Theme* theme, std::span<const Rgb> surfaces) {
    const std::string_view look = theme == nullptr ? "default" : theme->name;
    for (const LookLevels& entry : readable_level_table)
        if (entry.look == look) return entry.levels;
    // A look the search has not been run for: readable, at least.
    const LevelColours wanted =
        theme == nullptr
            ? widget_levels
            : LevelColours{to_rgb(theme->green), to_rgb(theme->yellow), to_rgb(theme->red)};
    // Each level is moved on its own, so this path assures contrast with the surfaces but no
    // difference between the levels.
    return LevelColours{readable_against(wanted.ok, surfaces, least_text_contrast),
                        readable_against(wanted.warn, surfaces, least_text_contrast),
                        readable_against(wanted.crit, surfaces, least_text_contrast)};
}

// The track is a mark, not text, and needs only the lower ratio. Without a theme, the secondary
// grey of 100 has about 5.9 on white and passes at once, while the track's 150 has about 2.96,
// under the 3.09 tested, and is darkened.
ReadablePalette readable_palette(const Theme* theme) {
    const std::vector<Rgb> surfaces = look_surfaces(theme);
    const Rgb text = theme == nullptr ? Rgb{20, 20, 20} : to_rgb(theme->text);
    const Rgb secondary = theme == nullptr ? Rgb{100, 100, 100} : to_rgb(theme->muted);
    const Rgb track = theme == nullptr ? Rgb{150, 150, 150} : to_rgb(theme->border);
    return ReadablePalette{readable_against(text, surfaces, least_text_contrast),
                           readable_against(secondary, surfaces, least_text_contrast),
                           readable_levels(theme, surfaces),
                           readable_against(track, surfaces, least_mark_contrast)};
}

// Points into the current look's own optional, so it is meant for reading at once, as the
// functions below do, not for keeping while the look may change.
const ReadablePalette* high_contrast_palette() {
    const std::optional<ReadablePalette>& palette = current_look().readable;
    return palette ? &*palette : nullptr;
}

// The member pointer names one of the single colours, such as &ReadablePalette::track; the levels
// are no Rgb and go through readable_levels_or.
Rgb readable_or(Rgb ReadablePalette::*slot, Rgb usual) {
    const ReadablePalette* palette = high_contrast_palette();
    return palette != nullptr ? palette->*slot : usual;
}

LevelColours readable_levels_or(const LevelColours& usual) {
    const ReadablePalette* palette = high_contrast_palette();
    return palette != nullptr ? palette->levels : usual;
}

void use_readable_levels(Rgb& ok, Rgb& warn, Rgb& crit) {
    // All three are copied before the first is overwritten; without a palette the same values are
    // written back.
    const LevelColours levels = readable_levels_or(LevelColours{ok, warn, crit});
    ok = levels.ok;
    warn = levels.warn;
    crit = levels.crit;
}
