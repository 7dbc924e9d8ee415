#include "kit/contrast.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "kit/theme_colors.hpp"
#include "options/contrast.hpp"
#include "options/themes.hpp"
#include "tests/support/colour_difference.hpp"
#include "tests/support/window_image.hpp"

namespace {

double hue_of(Rgb colour) {
    const Lab lab = lab_of(colour);
    // atan2 answers between -180 and 180 degrees; the next line moves the negative half up, so
    // hues run from 0 to 360. Pure blue, with a = 79.19 and b = -107.86, comes out at -53.7 and
    // becomes 306.3. For a grey both a and b are near 0 and the angle means nothing, so pass
    // colours with a clear hue.
    double hue = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
    return hue < 0 ? hue + 360 : hue;
}

// Every look: the default one (null) and the twelve themes.
std::vector<const Theme*> every_look() {
    std::vector<const Theme*> looks{nullptr};
    // The loop variable has to be a reference: the addresses kept are those of the table's own
    // entries, whereas a copy would leave pointers to a variable that is gone after each step.
    for (const Theme& theme : theme_table) looks.push_back(&theme);
    return looks;
}

std::string look_name(const Theme* theme) {
    return theme != nullptr ? theme->name : "default look";
}

double worst_ratio(Rgb colour, const std::vector<Rgb>& surfaces) {
    // 21 is the highest ratio there is, black on white, so the first surface can only lower it. An
    // empty list returns 21 and would pass any bound, so callers need at least one surface.
    double worst = 21;
    for (const Rgb& surface : surfaces) worst = std::min(worst, contrast_ratio(colour, surface));
    return worst;
}

TEST(ContrastRatio, MatchesWcagReferenceValues) {
    // White has luminance 1 and black 0, and 0.05 is added to both: 1.05 / 0.05 = 21. The next
    // line swaps the arguments, because the lighter colour goes on top whichever comes first.
    EXPECT_DOUBLE_EQ(contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio({90, 20, 200}, {90, 20, 200}), 1.0);
    // A full primary has linear value 1 and the others 0, so its luminance is its weight alone.
    // The three weights add up to 1, the luminance of white.
    EXPECT_NEAR(relative_luminance({255, 0, 0}), 0.2126, 1e-12);
    EXPECT_NEAR(relative_luminance({0, 255, 0}), 0.7152, 1e-12);
    EXPECT_NEAR(relative_luminance({0, 0, 255}), 0.0722, 1e-12);
    // The greys either side of 4.5 : 1 on white, as the usual checkers give them.
    EXPECT_NEAR(contrast_ratio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.005);
    // One step of grey lowers the ratio from 4.54 to 4.48. The tolerance of 0.005 is small enough
    // that neither figure can cross 4.5 unnoticed.
    EXPECT_NEAR(contrast_ratio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.005);
}

TEST(LabOf, MatchesPublishedSrgbValues) {
    struct Case {
        Rgb colour;
        Lab lab;
    };
    // White has to land on a = b = 0, which it does only if the conversion matrix and the
    // reference white agree. Black takes the linear branch of the Lab curve near zero, the
    // primaries its cube root.
    const Case cases[] = {{{255, 255, 255}, {100.0, 0.0, 0.0}},
                          {{0, 0, 0}, {0.0, 0.0, 0.0}},
                          {{255, 0, 0}, {53.2408, 80.0925, 67.2032}},
                          {{0, 255, 0}, {87.7347, -86.1827, 83.1793}},
                          {{0, 0, 255}, {32.2970, 79.1875, -107.8602}}};
    for (const Case& c : cases) {
        const Lab lab = lab_of(c.colour);
        EXPECT_NEAR(lab.lightness, c.lab.lightness, 0.01);
        EXPECT_NEAR(lab.a, c.lab.a, 0.02);
        EXPECT_NEAR(lab.b, c.lab.b, 0.02);
    }
}

// The test pairs of Sharma, Wu and Dalal (2005), which exercise the hue
// and chroma corner cases of the formula.
TEST(Ciede2000, MatchesSharmasTestData) {
    struct Pair {
        Lab one, other;
        double difference;
    };
    // Several rows differ only in the last digit to straddle a jump. With b = 0.0010 the hues of
    // 2.49, -0.0010 and -2.49, 0.0010 are exactly 180 degrees apart and the difference is 7.1792;
    // at 0.0011 the mean hue flips to the other side and it becomes 7.2195. Rows with a = b = 0
    // have no hue at all.
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (size_t i = 0; i < std::size(pairs); ++i) {
        const Pair& p = pairs[i];
        // The table has four decimals, so 5e-5 allows no more than its own rounding.
        EXPECT_NEAR(ciede2000(p.one, p.other), p.difference, 5e-5) << "pair " << i + 1;
        // Swapping the colours must not change the result, which also tests the hue arithmetic
        // with the opposite sign.
        EXPECT_NEAR(ciede2000(p.other, p.one), p.difference, 5e-5) << "pair " << i + 1;
    }
    // Compared exactly: equal colours must give a true zero, without rounding residue or a NaN
    // from the square root.
    EXPECT_EQ(ciede2000(Lab{40, 10, -10}, Lab{40, 10, -10}), 0.0);
}

TEST(Simulate, AppliesMachadosMatricesToLinearLight) {
    // Each primary comes out as its column of the published matrix.
    struct Case {
        ColourVision vision;
        LinearRgb red_column;
        LinearRgb blue_column;
    };
    // Entries below 0 or above 1, such as -0.003882 and 1.051998, have to come through unchanged,
    // so simulate_linear must not clamp. The green columns are not listed; they are held
    // indirectly by the greys, since each row sums to one. The first row of protanopia thus leaves
    // 1 - 0.152286 + 0.204868 = 1.052582 for green.
    const Case cases[] = {
        {ColourVision::protanopia,
         {0.152286, 0.114503, -0.003882},
         {-0.204868, 0.099216, 1.051998}},
        {ColourVision::deuteranopia,
         {0.367322, 0.280085, -0.011820},
         {-0.227968, 0.047413, 0.968881}},
        {ColourVision::tritanopia,
         {1.255528, -0.078411, 0.004733},
         {-0.178779, 0.147602, 0.303900}},
    };
    for (const Case& c : cases) {
        // Multiplying a matrix by 1, 0, 0 picks out its first column, and by 0, 0, 1 its third.
        const LinearRgb red = simulate_linear({1, 0, 0}, c.vision);
        const LinearRgb blue = simulate_linear({0, 0, 1}, c.vision);
        EXPECT_DOUBLE_EQ(red.red, c.red_column.red);
        EXPECT_DOUBLE_EQ(red.green, c.red_column.green);
        EXPECT_DOUBLE_EQ(red.blue, c.red_column.blue);
        EXPECT_DOUBLE_EQ(blue.red, c.blue_column.red);
        EXPECT_DOUBLE_EQ(blue.green, c.blue_column.green);
        EXPECT_DOUBLE_EQ(blue.blue, c.blue_column.blue);
        // Greys keep their colour: every row sums to one.
        for (Rgb grey : {Rgb{0, 0, 0}, Rgb{119, 119, 119}, Rgb{255, 255, 255}})
            EXPECT_EQ(simulate(grey, c.vision), grey);
    }
    // Normal vision has to hand the colour back exactly, without a detour through linear light
    // that might round a component differently.
    EXPECT_EQ(simulate({210, 40, 30}, ColourVision::normal), (Rgb{210, 40, 30}));
}

// What the usual colours measure: the figures that made the palette
// necessary, as screenshots of the dashboard give them.
TEST(Simulate, ReproducesTheUsualLevelsMeasuredOnScreenshots) {
    const Rgb green{0, 170, 70}, amber{200, 170, 0}, red{210, 40, 30};
    // Simulation comes first and the conversion to Lab second, so the difference is measured
    // between the colours as seen.
    auto seen = [](Rgb colour, ColourVision vision) { return lab_of(simulate(colour, vision)); };
    EXPECT_NEAR(
        ciede2000(seen(green, ColourVision::deuteranopia), seen(red, ColourVision::deuteranopia)),
        9.5, 0.05);
    EXPECT_NEAR(
        ciede2000(seen(green, ColourVision::protanopia), seen(amber, ColourVision::protanopia)),
        6.7, 0.05);
    EXPECT_LT(least_difference(green, red), 20);
    // Black and white are greys, which the simulation leaves as they are, so what remains is the
    // full lightness range of 100.
    EXPECT_NEAR(least_difference(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 100, 1e-4);
}

TEST(ReadableAgainst, MovesAColourNoFurtherThanItMust) {
    // Two surfaces per list, because a colour has to read on the harder of the two: for dark text
    // that is the darker grey, for light text the lighter one.
    const std::vector<Rgb> light{{255, 255, 255}, {225, 225, 225}};
    const std::vector<Rgb> dark{{0x2e, 0x34, 0x40}, {0x3b, 0x42, 0x52}};
    // Already readable: kept.
    EXPECT_EQ(readable_against({20, 20, 20}, light, least_text_contrast), (Rgb{20, 20, 20}));
    // The usual grey on a dark theme turns lighter, the grey on the default
    // look's grey darker, each just past the ratio.
    for (const auto* surfaces : {&light, &dark}) {
        const Rgb moved = readable_against({100, 100, 100}, *surfaces, least_text_contrast);
        // The pair of bounds brackets the result: the lower one says the colour reads, the upper
        // one that the search stopped soon after. Jumping straight to black or white would meet
        // the first and fail the second.
        EXPECT_GE(worst_ratio(moved, *surfaces), least_text_contrast);
        EXPECT_LT(worst_ratio(moved, *surfaces), least_text_contrast + 0.3);
    }
    // The same grey has to move in opposite directions, up on dark surfaces and down on light
    // ones.
    EXPECT_GT(readable_against({100, 100, 100}, dark, 4.5).red, 100);
    EXPECT_LT(readable_against({100, 100, 100}, light, 4.5).red, 100);
    // A hue survives the move.
    const Rgb red = readable_against({210, 40, 30}, dark, least_text_contrast);
    // A plain subtraction is enough here because this red's hue lies well away from the point
    // where 360 wraps to 0.
    EXPECT_NEAR(hue_of(red), hue_of({210, 40, 30}), 15);
    // No colour reads at 4.5 : 1 on both black and white; the better extreme
    // comes back.
    const std::vector<Rgb> both{{0, 0, 0}, {255, 255, 255}};
    const Rgb extreme = readable_against({128, 0, 0}, both, least_text_contrast);
    EXPECT_TRUE(extreme == (Rgb{0, 0, 0}) || extreme == (Rgb{255, 255, 255}));
}

// The least difference of two colours under the three dichromacies alone.
double least_simulated_difference(Rgb one, Rgb other) {
    double least = std::numeric_limits<double>::infinity();
    for (ColourVision vision : colour_visions) {
        if (vision == ColourVision::normal) continue;
        least = std::min(least,
                         ciede2000(lab_of(simulate(one, vision)), lab_of(simulate(other, vision))));
    }
    return least;
}

double chroma_of(Rgb colour) {
    const Lab lab = lab_of(colour);
    return std::hypot(lab.a, lab.b);
}

bool within(double value, HueFamily family) {
    return value >= family.from && value <= family.to;
}

// The palette of each of the thirteen looks holds to every bound, on the
// surfaces of that look, and keeps each level in its family of hue, chroma
// and lightness, away from the text. Two looks allow less, as the
// exhaustive search of bench/level_search.cpp (dashboard_level_search) over
// a grid of 1 L*, 1 C* and 1 degree of hue shows: solarized-light's dark
// levels on cream reach 13.72 under the dichromacies at best, held back by
// the floor of L* and the difference from its dark text (with either taken
// away they reach 18.29 and 16.42), and gruvbox-dark's amber lies at most
// 22 from its cream text (on the grid of 1 L*, 2 C* and 2 degrees).
TEST(ReadablePalette, EveryLookMeetsEveryBound) {
    struct Case {
        const char* look;
        double simulated;  // the least difference of two levels under a dichromacy
        double from_text;  // the least difference of a level from the text
    };
    const Case cases[] = {
        {"default look", 15, 25},
        {"github-dark", 15, 25},
        {"one-dark", 15, 25},
        {"dracula", 15, 25},
        {"monokai", 15, 25},
        {"tokyo-night", 15, 25},
        {"catppuccin-mocha", 15, 25},
        {"nord", 15, 25},
        {"solarized-dark", 15, 25},
        {"gruvbox-dark", 15, 22},
        {"github-light", 15, 25},
        {"catppuccin-latte", 15, 25},
        {"solarized-light", 13.72, 25},
    };
    const std::vector<const Theme*> looks = every_look();
    ASSERT_EQ(looks.size(), std::size(cases));
    for (size_t look = 0; look < looks.size(); ++look) {
        const Theme* theme = looks[look];
        const Case& c = cases[look];
        SCOPED_TRACE(look_name(theme));
        ASSERT_EQ(look_name(theme), c.look);
        const ReadablePalette palette = readable_palette(theme);
        const std::vector<Rgb> surfaces = look_surfaces(theme);
        EXPECT_GE(worst_ratio(palette.text, surfaces), least_text_contrast);
        EXPECT_GE(worst_ratio(palette.secondary, surfaces), least_text_contrast);
        EXPECT_GE(worst_ratio(palette.track, surfaces), least_mark_contrast);
        const Rgb levels[] = {palette.levels.ok, palette.levels.warn, palette.levels.crit};
        const HueFamily families[] = {ok_hues, warn_hues, crit_hues};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i);
            const Rgb level = levels[i];
            EXPECT_GE(worst_ratio(level, surfaces), least_text_contrast);
            EXPECT_GE(least_difference(level, palette.track), least_track_difference);
            EXPECT_TRUE(within(hue_of(level), families[i])) << hue_of(level);
            EXPECT_GE(chroma_of(level), least_level_chroma);
            EXPECT_GE(lab_of(level).lightness, least_level_lightness);
            EXPECT_LE(lab_of(level).lightness, most_level_lightness);
            EXPECT_GE(ciede2000(lab_of(level), lab_of(palette.text)), c.from_text);
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                SCOPED_TRACE(testing::Message() << "levels " << i << " and " << j);
                EXPECT_GE(ciede2000(lab_of(levels[i]), lab_of(levels[j])), least_level_difference);
                EXPECT_GE(least_simulated_difference(levels[i], levels[j]), c.simulated);
            }
        }
    }
}

// A theme the table has no line for, as a new one would be until the
// search is run for it, gets its own levels made readable on its surfaces.
TEST(ReadableLevels, ALookMissingFromTheTableGetsItsOwnLevelsMadeReadable) {
    Theme unlisted = *find_theme("nord");
    unlisted.name = "unlisted";
    const std::vector<Rgb> surfaces = look_surfaces(&unlisted);
    const LevelColours levels = readable_levels(&unlisted, surfaces);
    EXPECT_NE(levels, readable_palette(find_theme("nord")).levels);
    EXPECT_EQ(levels.ok, readable_against(to_rgb(unlisted.green), surfaces, least_text_contrast));
    EXPECT_EQ(levels.crit, readable_against(to_rgb(unlisted.red), surfaces, least_text_contrast));
    for (Rgb level : {levels.ok, levels.warn, levels.crit})
        EXPECT_GE(worst_ratio(level, surfaces), least_text_contrast);
}

TEST(LevelGradient, RunsThroughTheLevelsAndReadsAsAMarkInEveryLook) {
    // Chosen so that the midpoints are whole numbers and rounding plays no part.
    const LevelColours levels{{0, 100, 0}, {200, 200, 0}, {250, 0, 0}};
    EXPECT_EQ(level_gradient_rgb(levels, -0.5), levels.ok);
    EXPECT_EQ(level_gradient_rgb(levels, 0.0), levels.ok);
    // The middle level sits at 0.6, so 0.3 is halfway from ok to warn: (0 + 200) / 2 = 100 and
    // (100 + 200) / 2 = 150. Likewise 0.8 is halfway from 0.6 to 1, which gives 225, 100, 0.
    // Positions outside 0 to 1 stick to the end levels.
    EXPECT_EQ(level_gradient_rgb(levels, 0.3), (Rgb{100, 150, 0}));
    EXPECT_EQ(level_gradient_rgb(levels, 0.6), levels.warn);
    EXPECT_EQ(level_gradient_rgb(levels, 0.8), (Rgb{225, 100, 0}));
    EXPECT_EQ(level_gradient_rgb(levels, 1.0), levels.crit);
    EXPECT_EQ(level_gradient_rgb(levels, 1.5), levels.crit);
    for (const Theme* theme : every_look()) {
        const ReadablePalette palette = readable_palette(theme);
        const std::vector<Rgb> surfaces = look_surfaces(theme);
        // 49 positions including both ends; dividing by 48.0 keeps the fraction that integer
        // division would drop. Mixtures of two readable levels are held to the lower bound for
        // marks.
        for (int i = 0; i <= 48; ++i)
            EXPECT_GE(worst_ratio(level_gradient_rgb(palette.levels, i / 48.0), surfaces),
                      least_mark_contrast)
                << look_name(theme) << " at " << i << "/48";
    }
}

TEST(ReadablePalette, KeepsWhatAlreadyReadsAndGivesSecondaryTextsTheThemesOwnHue) {
    const Theme* github_dark = find_theme("github-dark");
    const ReadablePalette palette = readable_palette(github_dark);
    // The theme's own text colour, digit for digit: a colour that already meets the bound must not
    // be nudged.
    EXPECT_EQ(palette.text, (Rgb{0xe6, 0xed, 0xf3}));
    EXPECT_EQ(palette.secondary, (Rgb{0x8b, 0x94, 0x9e}));  // its muted, already 4.6 : 1
    // Solarized-light's text does not read on its cream panel as it stands,
    // so it is moved.
    const Theme* solarized_light = find_theme("solarized-light");
    // Establishes that this text really falls short, so the inequality that follows shows a needed
    // move and not a needless one.
    EXPECT_LT(worst_ratio(to_rgb(solarized_light->text), look_surfaces(solarized_light)),
              least_text_contrast);
    EXPECT_NE(readable_palette(solarized_light).text, to_rgb(solarized_light->text));
}

// The look takes the palette with its theme when the setting asks for it,
// and drops it with a look taken without.
TEST(HighContrastPalette, ComesWithTheLookOfTheThemeUnderTheSetting) {
    Contrast& mode = contrast_mode();
    const Contrast before = mode;
    mode = Contrast::normal;
    apply_theme_look(find_theme("nord"));
    EXPECT_EQ(high_contrast_palette(), nullptr);
    EXPECT_EQ(readable_or(&ReadablePalette::secondary, Rgb{100, 100, 100}), (Rgb{100, 100, 100}));
    Rgb ok{0, 170, 70}, warn{200, 170, 0}, crit{210, 40, 30};
    use_readable_levels(ok, warn, crit);
    EXPECT_EQ(ok, (Rgb{0, 170, 70}));
    EXPECT_EQ(crit, (Rgb{210, 40, 30}));

    mode = Contrast::high;
    apply_theme_look(find_theme("nord"));
    ASSERT_NE(high_contrast_palette(), nullptr);
    EXPECT_EQ(*high_contrast_palette(), readable_palette(find_theme("nord")));
    use_readable_levels(ok, warn, crit);
    EXPECT_EQ(ok, readable_palette(find_theme("nord")).levels.ok);
    EXPECT_EQ(crit, readable_palette(find_theme("nord")).levels.crit);

    current_look() = Look{};
    apply_theme_look(nullptr);
    ASSERT_NE(high_contrast_palette(), nullptr);
    EXPECT_EQ(*high_contrast_palette(), readable_palette(nullptr));
    EXPECT_EQ(readable_or(&ReadablePalette::secondary, Rgb{100, 100, 100}),
              readable_palette(nullptr).secondary);

    mode = Contrast::normal;
    apply_theme_look(nullptr);
    EXPECT_EQ(high_contrast_palette(), nullptr);
    mode = before;
    current_look() = Look{};
}

}  // namespace
