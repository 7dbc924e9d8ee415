// Searches the level colours of every look exhaustively and writes the
// lines of readable_level_table (kit/contrast.cpp), which the readable
// palette takes them from.
//
// Each level's candidates are the points of a grid in CIE LCh (steps of
// L*, C* and degrees of hue) inside the sRGB gamut, rounded to 8 bits, that
// keep every bound a level holds alone: its family of hue, chroma and
// lightness, text contrast on every surface of the look, the difference
// from the text, and from the track under every colour vision. Of the
// triples that lie least_level_difference apart in normal vision and whose
// gradient reads as a mark, a branch and bound finds the one whose least
// difference under the three dichromacies is largest: a pair (or a level
// and a pair) is dropped as soon as one of its differences falls to the
// best found, so that no better triple is ever passed over. Then, among the
// triples that reach least_simulated_level_difference, it takes the one
// nearest the theme's own colours, by the sum of their CIEDE2000
// differences; where none does, the best.
//
//   dashboard_level_search [--grid=L,C,H|rgb] [--relax=BOUND] [look...]
//
// Every look when none is named. The grid's steps are 1,2,2 unless given,
// and a look that falls short on them is searched again on 1,1,1; rgb takes
// every 8-bit colour in place of a grid. To see which bound holds a look's
// best back, --relax eases one: ratio (4.5 : 1 met without ratio_margin),
// text, track, chroma, lightness or normal (each taken away), or hue (each
// family 10 degrees wider on either side). It reports each look's best, the
// bounds its best triple lies within a step of, and the table's lines;
// four threads share each look's work.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/contrast.hpp"
#include "kit/theme_colors.hpp"
#include "options/themes.hpp"

namespace {

constexpr int threads = 4;

// The grid's steps of L*, C* and hue (in degrees), or every 8-bit colour.
struct Grid {
    int lightness = 1, chroma = 2, hue = 2;
    bool every_colour = false;
};

struct Candidate {
    Rgb colour;
    std::array<Lab, 4> seen;  // under each colour vision
    double wanted = 0.0;      // the difference from the theme's own colour
};

// One level's candidates, nearest the theme's colour first.
using Family = std::vector<Candidate>;

double hue_of(const Lab& lab) {
    const double hue = std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi;
    return hue < 0 ? hue + 360 : hue;
}

double chroma_of(const Lab& lab) {
    return std::hypot(lab.a, lab.b);
}

double worst_ratio(Rgb colour, const std::vector<Rgb>& surfaces) {
    double worst = 21.0;
    for (Rgb surface : surfaces) worst = std::min(worst, contrast_ratio(colour, surface));
    return worst;
}

// The sRGB colour of a CIELAB one, or none outside the gamut.
std::optional<Rgb> rgb_of(const Lab& lab) {
    const auto f_inverse = [](double t) {
        constexpr double delta = 6.0 / 29.0;
        return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0);
    };
    const double fy = (lab.lightness + 16) / 116;
    const double x = 0.95047 * f_inverse(fy + lab.a / 500);
    const double y = f_inverse(fy);
    const double z = 1.08883 * f_inverse(fy - lab.b / 200);
    const LinearRgb linear{3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                           -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                           0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    for (double c : {linear.red, linear.green, linear.blue})
        if (c < -1e-9 || c > 1 + 1e-9) return std::nullopt;
    return srgb_of(linear);
}

std::array<Lab, 4> seen_of(Rgb colour) {
    std::array<Lab, 4> seen;
    for (size_t v = 0; v < colour_visions.size(); ++v)
        seen[v] = lab_of(simulate(colour, colour_visions[v]));
    return seen;
}

// The bounds one look's levels are held to.
struct LookBounds {
    std::vector<Rgb> surfaces;
    Lab text;
    std::array<Lab, 4> track;
    double text_ratio = least_text_contrast * ratio_margin;
    double mark_ratio = least_mark_contrast * ratio_margin;
    double from_text = least_text_level_difference;
    double from_track = least_track_difference;
    double chroma = least_level_chroma;
    double least_lightness = least_level_lightness;
    double most_lightness = most_level_lightness;
    double wider_hues = 0;  // degrees each family is widened by on either side
    double normal = least_level_difference;
};

bool keeps_unary_bounds(Rgb colour, const Lab& lab, HueFamily family, const LookBounds& look) {
    const double hue = hue_of(lab);
    if (hue < family.from - look.wider_hues || hue > family.to + look.wider_hues ||
        chroma_of(lab) < look.chroma || lab.lightness < look.least_lightness ||
        lab.lightness > look.most_lightness)
        return false;
    if (worst_ratio(colour, look.surfaces) < look.text_ratio) return false;
    if (ciede2000(lab, look.text) < look.from_text) return false;
    const std::array<Lab, 4> seen = seen_of(colour);
    for (size_t v = 0; v < seen.size(); ++v)
        if (ciede2000(seen[v], look.track[v]) < look.from_track) return false;
    return true;
}

Family family_candidates(HueFamily family, Rgb wanted, const LookBounds& look, const Grid& grid) {
    const Lab wanted_lab = lab_of(wanted);
    std::vector<bool> taken(1 << 24);
    Family found;
    auto take = [&](Rgb colour) {
        const int key = colour.red << 16 | colour.green << 8 | colour.blue;
        if (taken[key]) return;
        taken[key] = true;
        const Lab lab = lab_of(colour);
        if (keeps_unary_bounds(colour, lab, family, look))
            found.push_back({colour, seen_of(colour), ciede2000(lab, wanted_lab)});
    };
    if (grid.every_colour) {
        for (int key = 0; key < 1 << 24; ++key) take(Rgb{key >> 16, key >> 8 & 255, key & 255});
    } else {
        for (int lightness = static_cast<int>(look.least_lightness);
             lightness <= look.most_lightness; lightness += grid.lightness)
            for (int chroma = 30; chroma <= 150; chroma += grid.chroma)
                for (int hue = static_cast<int>(family.from - look.wider_hues);
                     hue <= family.to + look.wider_hues; hue += grid.hue) {
                    const double angle = hue * std::numbers::pi / 180.0;
                    if (const std::optional<Rgb> colour =
                            rgb_of(Lab{static_cast<double>(lightness), chroma * std::cos(angle),
                                       chroma * std::sin(angle)}))
                        take(*colour);
                }
    }
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.wanted < b.wanted; });
    return found;
}

// The least difference of two candidates under the dichromacies, once they
// lie look.normal apart in normal vision: -1 where they do not.
// It stops at the first vision that shows them no further apart than
// `above` and gives that vision's difference; deuteranopia and protanopia,
// which bring greens, ambers and reds nearest, come first.
double separation(const Candidate& one, const Candidate& other, double above,
                  const LookBounds& look) {
    double least = std::numeric_limits<double>::infinity();
    for (size_t v : {2, 1, 3}) {
        least = std::min(least, ciede2000(one.seen[v], other.seen[v]));
        if (least <= above) return least;
    }
    if (ciede2000(one.seen[0], other.seen[0]) < look.normal) return -1;
    return least;
}

// A triple's least separation worked out again in full, as the pairs'
// are kept in single precision.
double exact_separation(const Candidate& ok, const Candidate& warn, const Candidate& crit,
                        const LookBounds& look) {
    constexpr double all = -std::numeric_limits<double>::infinity();
    return std::min({separation(ok, warn, all, look), separation(ok, crit, all, look),
                     separation(warn, crit, all, look)});
}

bool gradient_reads(const Candidate& ok, const Candidate& warn, const Candidate& crit,
                    const LookBounds& look) {
    const LevelColours levels{ok.colour, warn.colour, crit.colour};
    for (int i = 0; i <= 48; ++i)
        if (worst_ratio(level_gradient_rgb(levels, i / 48.0), look.surfaces) < look.mark_ratio)
            return false;
    return true;
}

// The candidates of the third family that lie further than `above` from
// one of the second, with their separation: the same for every candidate
// of the first family, so worked out once.
struct Pair {
    uint32_t other;
    float separation;
};
using Neighbours = std::vector<std::vector<Pair>>;

template <typename Work>
void in_parallel(size_t count, const Work& work) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) work(i);
        });
    for (std::thread& thread : pool) thread.join();
}

// Sorted by `order`, so that a walk may stop at the first that cannot do.
template <typename Order>
Neighbours neighbours(const Family& from, const Family& to, double above, const LookBounds& look,
                      const Order& order) {
    Neighbours found(from.size());
    in_parallel(from.size(), [&](size_t i) {
        for (size_t j = 0; j < to.size(); ++j) {
            const double s = separation(from[i], to[j], above, look);
            if (s > above) found[i].push_back({static_cast<uint32_t>(j), static_cast<float>(s)});
        }
        std::sort(found[i].begin(), found[i].end(), order);
    });
    return found;
}

struct Triple {
    size_t ok = 0, warn = 0, crit = 0;
    double separation = -1;  // the least difference under the dichromacies
    double wanted = std::numeric_limits<double>::infinity();  // the sum from the theme's
};

void raise(std::atomic<double>& value, double to) {
    double now = value;
    while (to > now && !value.compare_exchange_weak(now, to)) {
    }
}

// The separations of one candidate of the first family from every
// candidate of another; those no further apart than `above` hold some
// value no greater, where the reckoning stopped.
std::vector<float> separations(const Candidate& one, const Family& others, double above,
                               const LookBounds& look) {
    std::vector<float> found(others.size());
    for (size_t k = 0; k < found.size(); ++k)
        found[k] = static_cast<float>(separation(one, others[k], above, look));
    return found;
}

// The triple whose least separation is largest, if one exceeds `above`;
// every triple that could exceed the best found so far is looked at.
Triple best_separated(const Family& ok, const Family& warn, const Family& crit,
                      const LookBounds& look, double above) {
    const Neighbours warn_crit =
        neighbours(warn, crit, above, look,
                   [](const Pair& a, const Pair& b) { return a.separation > b.separation; });
    std::atomic<double> best{above};
    std::mutex guard;
    Triple found;
    in_parallel(ok.size(), [&](size_t i) {
        const Candidate& a = ok[i];
        const std::vector<float> to_crit = separations(a, crit, best, look);
        const std::vector<float> to_warn = separations(a, warn, best, look);
        for (size_t j = 0; j < warn.size(); ++j) {
            if (to_warn[j] <= best) continue;
            for (const Pair& pair : warn_crit[j]) {
                if (pair.separation <= best) break;
                const Candidate& b = warn[j];
                const Candidate& c = crit[pair.other];
                if (std::min({to_warn[j], to_crit[pair.other], pair.separation}) <= best) continue;
                const double least = exact_separation(a, b, c, look);
                if (least <= best || !gradient_reads(a, b, c, look)) continue;
                std::lock_guard lock(guard);
                if (least <= found.separation) continue;
                found = Triple{i, j, pair.other, least, a.wanted + b.wanted + c.wanted};
                raise(best, least);
            }
        }
    });
    return found;
}

// The triple nearest the theme's colours among those whose least
// separation exceeds `above`, or none. The families come sorted nearest
// first, so each walk stops where the sum can no longer be beaten.
Triple nearest(const Family& ok, const Family& warn, const Family& crit, const LookBounds& look,
               double above) {
    const Neighbours warn_crit = neighbours(
        warn, crit, above, look,
        [&](const Pair& a, const Pair& b) { return crit[a.other].wanted < crit[b.other].wanted; });
    std::mutex guard;
    std::atomic<double> least_sum{std::numeric_limits<double>::infinity()};
    Triple found;
    const double nearest_warn = warn.front().wanted;
    const double nearest_crit = crit.front().wanted;
    in_parallel(ok.size(), [&](size_t i) {
        const Candidate& a = ok[i];
        if (a.wanted + nearest_warn + nearest_crit >= least_sum) return;
        const std::vector<float> to_crit = separations(a, crit, above, look);
        for (size_t j = 0; j < warn.size(); ++j) {
            const Candidate& b = warn[j];
            if (a.wanted + b.wanted + nearest_crit >= least_sum) break;
            const double ab = separation(a, b, above, look);
            if (ab <= above) continue;
            for (const Pair& pair : warn_crit[j]) {
                const Candidate& c = crit[pair.other];
                const double sum = a.wanted + b.wanted + c.wanted;
                if (sum >= least_sum) break;
                if (std::min({ab, double{to_crit[pair.other]}, double{pair.separation}}) <= above)
                    continue;
                const double least = exact_separation(a, b, c, look);
                if (least <= above || !gradient_reads(a, b, c, look)) continue;
                std::lock_guard lock(guard);
                if (sum >= found.wanted) break;
                found = Triple{i, j, pair.other, least, sum};
                least_sum = sum;
            }
        }
    });
    return found;
}

std::string shown(Rgb c) {
    char text[32];
    std::snprintf(text, sizeof text, "{%d, %d, %d}", c.red, c.green, c.blue);
    return text;
}

// The bounds a level of the triple meets with least room: those it lies
// within a step of the grid of.
std::string touched_bounds(const Candidate& level, HueFamily family, const LookBounds& look) {
    const Lab lab = level.seen[0];
    std::string touched;
    auto note = [&](bool near, const char* what) {
        if (near) touched += std::string(touched.empty() ? "" : ", ") + what;
    };
    note(hue_of(lab) - family.from < 1 || family.to - hue_of(lab) < 1, "hue");
    note(chroma_of(lab) - look.chroma < 1, "chroma");
    note(lab.lightness - least_level_lightness < 1 || most_level_lightness - lab.lightness < 1,
         "lightness");
    note(worst_ratio(level.colour, look.surfaces) < look.text_ratio * 1.02, "ratio");
    note(ciede2000(lab, look.text) < look.from_text + 1, "text");
    double track = 100;
    for (size_t v = 0; v < 4; ++v) track = std::min(track, ciede2000(level.seen[v], look.track[v]));
    note(track < look.from_track + 1, "track");
    return touched.empty() ? "none" : touched;
}

// Eases one bound of `look`, as --relax names it; false for a name it
// does not know.
bool relax(LookBounds& look, const std::string& bound) {
    if (bound == "ratio") {
        look.text_ratio = least_text_contrast;
        look.mark_ratio = least_mark_contrast;
    } else if (bound == "text") {
        look.from_text = 0;
    } else if (bound == "track") {
        look.from_track = 0;
    } else if (bound == "chroma") {
        look.chroma = 0;
    } else if (bound == "lightness") {
        look.least_lightness = 0;
        look.most_lightness = 100;
    } else if (bound == "hue") {
        look.wider_hues = 10;
    } else if (bound == "normal") {
        look.normal = 0;
    } else {
        return bound.empty();
    }
    return true;
}

// Searches one look; false when no triple reaches
// least_simulated_level_difference on `grid`.
bool search(const Theme* theme, const Grid& grid, const std::string& relaxed) {
    const std::string name = theme != nullptr ? theme->name : "default";
    const ReadablePalette palette = readable_palette(theme);
    LookBounds look{look_surfaces(theme), lab_of(palette.text), seen_of(palette.track)};
    relax(look, relaxed);
    const LevelColours wanted =
        theme == nullptr
            ? widget_levels
            : LevelColours{to_rgb(theme->green), to_rgb(theme->yellow), to_rgb(theme->red)};
    Family ok, warn, crit;
    // A theme whose text leaves a family no colour 25 from it gets the
    // largest whole difference that leaves some.
    for (; look.from_text >= 0; look.from_text -= 1) {
        ok = family_candidates(ok_hues, wanted.ok, look, grid);
        warn = family_candidates(warn_hues, wanted.warn, look, grid);
        crit = family_candidates(crit_hues, wanted.crit, look, grid);
        if (!ok.empty() && !warn.empty() && !crit.empty()) break;
    }
    std::printf("%s: %zu, %zu and %zu candidates, %g from the text\n", name.c_str(), ok.size(),
                warn.size(), crit.size(), look.from_text);
    if (ok.empty() || warn.empty() || crit.empty()) return false;
    std::fflush(stdout);
    // The nearest triple that reaches the bound asked for; where none does,
    // the best, from the highest whole difference some triple exceeds.
    const Triple reaching =
        nearest(ok, warn, crit, look, std::nextafter(least_simulated_level_difference, 0.0));
    Triple best;
    if (reaching.separation < 0) {
        std::printf("  no triple reaches %g under every dichromacy\n",
                    least_simulated_level_difference);
        for (double above = least_simulated_level_difference - 1; above >= 0 && best.separation < 0;
             above -= 1)
            best = best_separated(ok, warn, crit, look, above);
    } else {
        best = best_separated(ok, warn, crit, look, reaching.separation);
        if (best.separation < 0) best = reaching;
    }
    if (best.separation < 0) {
        std::printf("  no triple lies %g apart in normal vision\n", look.normal);
        return false;
    }
    const Candidate* levels[] = {&ok[best.ok], &warn[best.warn], &crit[best.crit]};
    const HueFamily families[] = {ok_hues, warn_hues, crit_hues};
    std::printf("  best %.3f under the dichromacies:", best.separation);
    for (int i = 0; i < 3; ++i)
        std::printf(" %s (%s)", shown(levels[i]->colour).c_str(),
                    touched_bounds(*levels[i], families[i], look).c_str());
    std::printf("\n");
    const Triple chosen = reaching.separation < 0 ? best : reaching;
    std::printf("  taken at %.3f, %.2f from the theme's own\n", chosen.separation, chosen.wanted);
    std::printf("    {\"%s\", {%s, %s, %s}},\n", name.c_str(), shown(ok[chosen.ok].colour).c_str(),
                shown(warn[chosen.warn].colour).c_str(), shown(crit[chosen.crit].colour).c_str());
    std::fflush(stdout);
    return reaching.separation >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Grid grid;
    std::string relaxed;
    std::vector<const Theme*> looks;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--grid=rgb") {
            grid.every_colour = true;
        } else if (argument.starts_with("--grid=")) {
            if (std::sscanf(argv[i] + 7, "%d,%d,%d", &grid.lightness, &grid.chroma, &grid.hue) !=
                    3 ||
                grid.lightness < 1 || grid.chroma < 1 || grid.hue < 1) {
                std::fprintf(stderr, "--grid wants rgb or three whole steps, as 1,2,2\n");
                return 2;
            }
        } else if (argument.starts_with("--relax=")) {
            relaxed = argument.substr(8);
            LookBounds look;
            if (!relax(look, relaxed)) {
                std::fprintf(
                    stderr, "--relax wants ratio, text, track, chroma, lightness, hue or normal\n");
                return 2;
            }
        } else if (argument == "default") {
            looks.push_back(nullptr);
        } else if (const Theme* theme = find_theme(argument)) {
            looks.push_back(theme);
        } else {
            std::fprintf(stderr, "no look '%s'\n", argv[i]);
            return 2;
        }
    }
    if (looks.empty()) {
        looks.push_back(nullptr);
        for (const Theme& theme : theme_table) looks.push_back(&theme);
    }
    // A look that falls short on the given grid is searched again on the
    // finest, whose best its line takes.
    const Grid finest{1, 1, 1};
    for (const Theme* theme : looks)
        if (!search(theme, grid, relaxed) && !grid.every_colour &&
            (grid.lightness != 1 || grid.chroma != 1 || grid.hue != 1))
            search(theme, finest, relaxed);
}
