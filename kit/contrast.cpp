#include "kit/contrast.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "kit/theme_colors.hpp"
#include "options/themes.hpp"

namespace {

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// The room each bound is met with: the drawn gradient lies between the
// surfaces worked out here, but its rows and a screenshot's pixels are
// rounded.
constexpr double ratio_margin = 1.03;
constexpr double difference_margin = 1.05;

// The sRGB transfer function undone, for each 8-bit component; worked out
// once, since the palette's search asks for it hundreds of thousands of times.
double linear_component(int component) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table[std::clamp(component, 0, 255)];
}

int srgb_component(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255));
}

// The D65 white in CIE XYZ.
constexpr double white_x = 0.95047, white_y = 1.0, white_z = 1.08883;

double lab_f(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double lab_f_inverse(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0);
}

// The colour difference is asked for millions of times in a palette's
// search: plain products and roots in place of pow and hypot, whose care for
// extreme values CIELAB's small ones do not need.
double seventh_power(double x) {
    const double squared = x * x;
    return squared * squared * squared * x;
}
constexpr double twenty_five_to_the_seventh = 6103515625.0;

double length(double a, double b) {
    return std::sqrt(a * a + b * b);
}

double degrees(double radians) {
    const double d = radians * 180.0 / std::numbers::pi;
    return d < 0 ? d + 360.0 : d;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Machado, Oliveira and Fernandes (2009), severity 1.0, rows of linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix protanopia_matrix{{{0.152286, 1.052583, -0.204868},
                                    {0.114503, 0.786281, 0.099216},
                                    {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix deuteranopia_matrix{{{0.367322, 0.860646, -0.227968},
                                      {0.280085, 0.672501, 0.047413},
                                      {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia_matrix{{{1.255528, -0.076749, -0.178779},
                                    {-0.078411, 0.930809, 0.147602},
                                    {0.004733, 0.691367, 0.303900}}};

double worst_ratio(Rgb colour, std::span<const Rgb> surfaces) {
    double worst = std::numeric_limits<double>::infinity();
    for (const Rgb& surface : surfaces) worst = std::min(worst, contrast_ratio(colour, surface));
    return worst;
}

bool reads_on(Rgb colour, std::span<const Rgb> surfaces, double ratio) {
    return worst_ratio(colour, surfaces) >= ratio * ratio_margin;
}

// The sRGB colour of a CIELAB one, or none outside the sRGB gamut.
std::optional<Rgb> rgb_of(const Lab& lab) {
    const double fy = (lab.lightness + 16) / 116;
    const double x = white_x * lab_f_inverse(fy + lab.a / 500);
    const double y = white_y * lab_f_inverse(fy);
    const double z = white_z * lab_f_inverse(fy - lab.b / 200);
    const LinearRgb linear{3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                           -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                           0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    for (double c : {linear.red, linear.green, linear.blue})
        if (c < -1e-9 || c > 1 + 1e-9) return std::nullopt;
    return srgb_of(linear);
}

// A level colour the search may take: how far it is from the one wanted,
// and how it looks under each colour vision.
struct Candidate {
    Rgb colour;
    double distance = 0.0;
    std::array<Lab, 4> seen;
};

bool distinguishable(const Candidate& one, const Candidate& other, double difference) {
    for (size_t v = 0; v < colour_visions.size(); ++v)
        if (ciede2000(one.seen[v], other.seen[v]) < difference * difference_margin) return false;
    return true;
}

// Two levels apart: `normal` in normal vision, `simulated` under each
// dichromacy.
struct LevelSpacing {
    double normal;
    double simulated;
};

bool distinguishable(const Candidate& one, const Candidate& other, const LevelSpacing& spacing) {
    for (size_t v = 0; v < colour_visions.size(); ++v) {
        const double least = v == 0 ? spacing.normal : spacing.simulated;
        if (ciede2000(one.seen[v], other.seen[v]) < least * difference_margin) return false;
    }
    return true;
}

Candidate candidate_of(Rgb colour, const Lab& wanted) {
    Candidate candidate{colour, ciede2000(lab_of(colour), wanted), {}};
    for (size_t v = 0; v < colour_visions.size(); ++v)
        candidate.seen[v] = lab_of(simulate(colour, colour_visions[v]));
    return candidate;
}

// The steps of lightness, chroma and hue the search samples CIELAB in.
struct Grid {
    double lightness;
    double chroma;
    double hue;
};
constexpr Grid coarse_grid{6.0, 25.0, 20.0};
constexpr Grid fine_grid{3.0, 12.5, 10.0};

// Whether a colour rounded to 8 bits keeps the family's bounds of hue,
// chroma and lightness, which the search samples within.
bool in_family(Rgb colour, HueFamily family) {
    const Lab lab = lab_of(colour);
    const double chroma = length(lab.a, lab.b);
    double hue = degrees(std::atan2(lab.b, lab.a));
    if (hue < 0) hue += 360;
    return hue >= family.from && hue <= family.to && chroma >= least_level_chroma &&
           lab.lightness >= least_level_lightness && lab.lightness <= most_level_lightness;
}

// Colours of a family that read as text on every surface and lie apart
// from the track and the text, nearest to the one wanted first.
std::vector<Candidate> level_candidates(Rgb wanted, HueFamily family, const Grid& grid,
                                        std::span<const Rgb> surfaces, const Candidate& track,
                                        const Lab& text, double from_text) {
    const Lab wanted_lab = lab_of(wanted);
    std::vector<Candidate> candidates;
    const int hue_steps = static_cast<int>(std::ceil((family.to - family.from) / grid.hue));
    for (double lightness = least_level_lightness; lightness <= most_level_lightness;
         lightness += grid.lightness) {
        for (double chroma = least_level_chroma; chroma <= 110.0; chroma += grid.chroma) {
            for (int step = 0; step <= hue_steps; ++step) {
                const double hue = family.from + (family.to - family.from) * step / hue_steps;
                std::optional<Rgb> colour = rgb_of(Lab{lightness, chroma * std::cos(radians(hue)),
                                                       chroma * std::sin(radians(hue))});
                if (!colour || !in_family(*colour, family) ||
                    !reads_on(*colour, surfaces, least_text_contrast) ||
                    ciede2000(lab_of(*colour), text) < from_text * difference_margin)
                    continue;
                Candidate candidate = candidate_of(*colour, wanted_lab);
                if (distinguishable(candidate, track, least_track_difference))
                    candidates.push_back(candidate);
            }
        }
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    return candidates;
}

}  // namespace

double relative_luminance(Rgb colour) {
    return 0.2126 * linear_component(colour.red) + 0.7152 * linear_component(colour.green) +
           0.0722 * linear_component(colour.blue);
}

double contrast_ratio(Rgb a, Rgb b) {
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
    const double fx = lab_f(x / white_x), fy = lab_f(y / white_y), fz = lab_f(z / white_z);
    return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& one, const Lab& other) {
    const double c1 = length(one.a, one.b), c2 = length(other.a, other.b);
    const double c_mean7 = seventh_power((c1 + c2) / 2);
    const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + twenty_five_to_the_seventh)));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * other.a;
    const double cp1 = length(a1, one.b), cp2 = length(a2, other.b);
    // The hue of a grey is taken as 0.
    const double h1 = cp1 == 0 ? 0 : degrees(std::atan2(one.b, a1));
    const double h2 = cp2 == 0 ? 0 : degrees(std::atan2(other.b, a2));

    const double dl = other.lightness - one.lightness;
    const double dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dbig_h = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double l_mean = (one.lightness + other.lightness) / 2;
    const double cp_mean = (cp1 + cp2) / 2;
    double h_mean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) {
            h_mean /= 2;
        } else {
            h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t =
        1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
        0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
    const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cp_mean7 = seventh_power(cp_mean);
    const double rc = 2 * std::sqrt(cp_mean7 / (cp_mean7 + twenty_five_to_the_seventh));
    const double l50 = (l_mean - 50) * (l_mean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -std::sin(radians(2 * d_theta)) * rc;
    const double tl = dl / sl, tc = dc / sc, th = dbig_h / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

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
    if (vision == ColourVision::normal) return colour;
    return srgb_of(simulate_linear(linear_of(colour), vision));
}

Rgb level_gradient_rgb(const LevelColours& levels, double position) {
    if (position <= 0.0) return levels.ok;
    if (position < 0.6) return mix_rgb(levels.ok, levels.warn, position / 0.6);
    if (position < 1.0) return mix_rgb(levels.warn, levels.crit, (position - 0.6) / 0.4);
    return levels.crit;
}

std::vector<Rgb> look_surfaces(const Theme* theme) {
    if (theme == nullptr) return {white};
    const Look look;
    std::vector<Rgb> surfaces;
    for (Rgb fill : {to_rgb(theme->background), to_rgb(theme->panel)}) {
        surfaces.push_back(mix_rgb(fill, white, look.top_lighten));
        surfaces.push_back(mix_rgb(fill, black, look.bottom_darken));
    }
    return surfaces;
}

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

// The nearest triple of level colours by the sum of their distances, or
// `found` when none is nearer than `best`; the lists are sorted, so each
// loop ends once it cannot do better.
// The candidates of the three families on one grid.
struct LevelCandidates {
    std::vector<Candidate> ok, warn, crit;
};

LevelCandidates level_candidates(const LevelColours& wanted, const Grid& grid,
                                 std::span<const Rgb> surfaces, const Candidate& track,
                                 const Lab& text, double from_text) {
    return {level_candidates(wanted.ok, ok_hues, grid, surfaces, track, text, from_text),
            level_candidates(wanted.warn, warn_hues, grid, surfaces, track, text, from_text),
            level_candidates(wanted.crit, crit_hues, grid, surfaces, track, text, from_text)};
}

std::optional<LevelColours> nearest_levels(const LevelCandidates& candidates,
                                           const LevelSpacing& spacing, double& best,
                                           std::optional<LevelColours> found) {
    const auto& [ok, warn, crit] = candidates;
    const auto levels_distinguishable = [&](const Candidate& one, const Candidate& other) {
        return ::distinguishable(one, other, spacing);
    };
    // Whether two candidates lie apart, worked out once: 0 not yet, 1 yes, 2 no.
    std::vector<uint8_t> ok_crit(ok.size() * crit.size()), warn_crit(warn.size() * crit.size());
    auto known_distinguishable = [&](std::vector<uint8_t>& known, size_t at, const Candidate& one,
                                     const Candidate& other) {
        if (known[at] == 0) known[at] = levels_distinguishable(one, other) ? 1 : 2;
        return known[at] == 1;
    };
    for (size_t i = 0; i < ok.size() && ok[i].distance < best; ++i) {
        for (size_t j = 0; j < warn.size() && ok[i].distance + warn[j].distance < best; ++j) {
            if (!levels_distinguishable(ok[i], warn[j])) continue;
            for (size_t k = 0; k < crit.size(); ++k) {
                const double total = ok[i].distance + warn[j].distance + crit[k].distance;
                if (total >= best) break;
                if (!known_distinguishable(ok_crit, i * crit.size() + k, ok[i], crit[k]) ||
                    !known_distinguishable(warn_crit, j * crit.size() + k, warn[j], crit[k]))
                    continue;
                best = total;
                found = LevelColours{ok[i].colour, warn[j].colour, crit[k].colour};
                break;
            }
        }
    }
    return found;
}

}  // namespace

LevelColours readable_levels(const LevelColours& wanted, std::span<const Rgb> surfaces, Rgb track,
                             Rgb text) {
    const Candidate track_seen = candidate_of(track, lab_of(track));
    const Lab text_lab = lab_of(text);
    // The bounds asked for, eased a step at a time where the families hold
    // no three colours that meet them: first the difference under the
    // dichromacies, then the one from the text, whose colour a theme's
    // amber may lie near. A coarse search first bounds the fine one, which
    // then looks only at triples nearer than the coarse answer.
    for (double from_text = least_text_level_difference; from_text >= 0; from_text -= 2.5) {
        const LevelCandidates coarse =
            level_candidates(wanted, coarse_grid, surfaces, track_seen, text_lab, from_text);
        const LevelCandidates fine =
            level_candidates(wanted, fine_grid, surfaces, track_seen, text_lab, from_text);
        for (double simulated = least_simulated_level_difference; simulated > 0; simulated -= 1) {
            const LevelSpacing spacing{least_level_difference, simulated};
            double best = std::numeric_limits<double>::infinity();
            std::optional<LevelColours> found = nearest_levels(coarse, spacing, best, {});
            found = nearest_levels(fine, spacing, best, found);
            if (found) return *found;
        }
    }
    // No family allows it on these surfaces: readable, at least.
    return LevelColours{readable_against(wanted.ok, surfaces, least_text_contrast),
                        readable_against(wanted.warn, surfaces, least_text_contrast),
                        readable_against(wanted.crit, surfaces, least_text_contrast)};
}

ReadablePalette readable_palette(const Theme* theme) {
    const std::vector<Rgb> surfaces = look_surfaces(theme);
    const LevelColours widget_levels{{0, 170, 70}, {200, 170, 0}, {210, 40, 30}};
    const LevelColours wanted =
        theme == nullptr
            ? widget_levels
            : LevelColours{to_rgb(theme->green), to_rgb(theme->yellow), to_rgb(theme->red)};
    const Rgb text = theme == nullptr ? Rgb{20, 20, 20} : to_rgb(theme->text);
    const Rgb secondary = theme == nullptr ? Rgb{100, 100, 100} : to_rgb(theme->muted);
    const Rgb track = theme == nullptr ? Rgb{150, 150, 150} : to_rgb(theme->border);
    const Rgb readable_track = readable_against(track, surfaces, least_mark_contrast);
    const Rgb readable_text = readable_against(text, surfaces, least_text_contrast);
    return ReadablePalette{
        readable_text, readable_against(secondary, surfaces, least_text_contrast),
        readable_levels(wanted, surfaces, readable_track, readable_text), readable_track};
}

const ReadablePalette* high_contrast_palette() {
    const std::optional<ReadablePalette>& palette = current_look().readable;
    return palette ? &*palette : nullptr;
}

Rgb readable_or(Rgb ReadablePalette::*slot, Rgb usual) {
    const ReadablePalette* palette = high_contrast_palette();
    return palette != nullptr ? palette->*slot : usual;
}

LevelColours readable_levels_or(const LevelColours& usual) {
    const ReadablePalette* palette = high_contrast_palette();
    return palette != nullptr ? palette->levels : usual;
}

void use_readable_levels(Rgb& ok, Rgb& warn, Rgb& crit) {
    const LevelColours levels = readable_levels_or(LevelColours{ok, warn, crit});
    ok = levels.ok;
    warn = levels.warn;
    crit = levels.crit;
}
