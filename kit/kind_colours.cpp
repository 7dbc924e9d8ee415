#include "kit/kind_colours.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "kit/contrast.hpp"
#include "kit/theme_colors.hpp"
#include "options/themes.hpp"

namespace {

// The look's colours in the order the kinds try them: the series that stand
// apart from the CPU line's green first, the green last.
std::vector<Rgb> look_colours(const Theme* theme) {
    if (theme == nullptr)
        return {{0, 100, 200}, {210, 40, 30}, {230, 150, 0},   {150, 60, 190},
                {0, 160, 170}, {120, 80, 40}, {240, 100, 160}, {0, 170, 70}};
    const Theme& t = *theme;
    return {to_rgb(t.series_1),  to_rgb(t.series_4), to_rgb(t.series_3), to_rgb(t.series_5),
            to_rgb(t.series_6),  to_rgb(t.series_7), to_rgb(t.series_8), to_rgb(t.accent),
            to_rgb(t.highlight), to_rgb(t.red),      to_rgb(t.yellow),   to_rgb(t.series_2),
            to_rgb(t.green),     to_rgb(t.text)};
}

double normal_difference(Rgb one, Rgb other) {
    return ciede2000(lab_of(one), lab_of(other));
}

double least_vision_difference(Rgb one, Rgb other) {
    double least = std::numeric_limits<double>::infinity();
    for (ColourVision vision : colour_visions)
        least = std::min(least,
                         ciede2000(lab_of(simulate(one, vision)), lab_of(simulate(other, vision))));
    return least;
}

// A little room over each least difference, so that rounding to the
// screen's pixels does not undo it.
constexpr double room = 1.0;

// Each kind the first candidate that keeps its distances to those chosen,
// else the one that falls least short of them: `shortfall` says by how
// much a candidate does (0 when it keeps them all).
template <typename Shortfall>
KindColours chosen_kinds(const std::vector<Rgb>& candidates, Shortfall shortfall) {
    std::vector<Rgb> chosen;
    std::vector<bool> used(candidates.size(), false);
    while (chosen.size() < 4) {
        size_t best = 0;
        double best_shortfall = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (used[i]) continue;
            const double short_by = shortfall(candidates[i], chosen);
            if (short_by < best_shortfall) {
                best = i;
                best_shortfall = short_by;
            }
            if (short_by <= 0.0) break;
        }
        used[best] = true;
        chosen.push_back(candidates[best]);
    }
    return KindColours{chosen[0], chosen[1], chosen[2], chosen[3]};
}

// The first four candidates, in their order, of which every two are apart:
// a search that works out each pair it meets once.
template <typename Apart>
std::optional<KindColours> first_four_apart(const std::vector<Rgb>& candidates, Apart apart) {
    const size_t n = candidates.size();
    // Whether two candidates are apart, worked out when first asked: 0 not
    // yet, 1 yes, 2 no.
    std::vector<uint8_t> pair(n * n, 0);
    auto pair_apart = [&](size_t i, size_t j) {
        uint8_t& known = pair[std::min(i, j) * n + std::max(i, j)];
        if (known == 0) known = apart(candidates[i], candidates[j]) ? 1 : 2;
        return known == 1;
    };
    std::array<size_t, 4> chosen{};
    auto fits = [&](size_t depth, size_t next) {
        for (size_t k = 0; k < depth; ++k)
            if (chosen[k] == next || !pair_apart(chosen[k], next)) return false;
        return true;
    };
    // Depth first, each kind taking the earliest candidate that leaves room
    // for the ones after it.
    auto search = [&](auto& self, size_t depth) -> bool {
        if (depth == chosen.size()) return true;
        for (size_t next = 0; next < n; ++next) {
            if (!fits(depth, next)) continue;
            chosen[depth] = next;
            if (self(self, depth + 1)) return true;
        }
        return false;
    };
    if (!search(search, 0)) return std::nullopt;
    return KindColours{candidates[chosen[0]], candidates[chosen[1]], candidates[chosen[2]],
                       candidates[chosen[3]]};
}

}  // namespace

KindColours kind_colours(const Theme* theme, std::span<const Rgb> tracks) {
    // The look's colours as they are first, then a little lighter and
    // darker, where they alone are too near each other.
    std::vector<Rgb> candidates;
    for (int step = 0; step <= 4; ++step)
        for (Rgb colour : look_colours(theme))
            for (Rgb extreme : {Rgb{255, 255, 255}, Rgb{0, 0, 0}}) {
                candidates.push_back(mix_rgb(colour, extreme, step / 10.0));
                if (step == 0) break;
            }
    return chosen_kinds(candidates, [tracks](Rgb colour, const std::vector<Rgb>& chosen) {
        double short_by = 0.0;
        for (Rgb track : tracks)
            short_by = std::max(short_by,
                                least_track_difference + room - normal_difference(colour, track));
        for (Rgb other : chosen)
            short_by =
                std::max(short_by, least_kind_difference + room - normal_difference(colour, other));
        return short_by;
    });
}

KindColours readable_kind_colours(const Theme* theme, std::span<const Rgb> tracks) {
    // Each colour as it is and moved step by step toward white and toward
    // black, the nearest first, where it reads on every track: lighter and
    // darker kinds stay apart under every colour vision.
    // After the look's own colours, the full hues, for a look whose colours
    // are too near each other in the lightness that reads.
    std::vector<Rgb> colours = look_colours(theme);
    colours.insert(colours.end(), {{255, 0, 0},
                                   {255, 140, 0},
                                   {255, 255, 0},
                                   {0, 200, 0},
                                   {0, 255, 255},
                                   {0, 90, 255},
                                   {255, 0, 255}});
    std::vector<Rgb> candidates;
    for (int step = 0; step <= 12; ++step)
        for (Rgb colour : colours)
            for (Rgb extreme : {Rgb{255, 255, 255}, Rgb{0, 0, 0}}) {
                const Rgb moved = mix_rgb(colour, extreme, step / 12.0);
                bool reads = true;
                for (Rgb track : tracks)
                    reads = reads && contrast_ratio(moved, track) >= least_mark_contrast + 0.2;
                if (reads) candidates.push_back(moved);
            }
    auto apart = [](Rgb one, Rgb other) {
        return normal_difference(one, other) >= least_kind_difference + room &&
               least_vision_difference(one, other) >= least_readable_kind_difference + room;
    };
    if (std::optional<KindColours> found = first_four_apart(candidates, apart)) return *found;
    return chosen_kinds(candidates, [&](Rgb colour, const std::vector<Rgb>& chosen) {
        double short_by = 0.0;
        for (Rgb other : chosen) {
            short_by =
                std::max(short_by, least_kind_difference + room - normal_difference(colour, other));
            short_by = std::max(short_by, least_readable_kind_difference + room -
                                              least_vision_difference(colour, other));
        }
        return short_by;
    });
}
