// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/look.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "options/themes.hpp"

namespace {

// No value removes the variable, while an empty string sets it to empty; the tests need both
// states.
void set_rounded(const std::optional<std::string>& value) {
    if (value) {
        setenv("PANELKIT_ROUNDED", value->c_str(), 1);
    } else {
        unsetenv("PANELKIT_ROUNDED");
    }
}

// The braces zero the members not set here. The flag is stored as the number 1 or 0.
Theme theme_with(bool dark, ThemeColor background) {
    Theme theme{};
    theme.name = "test";
    theme.dark = dark ? 1 : 0;
    theme.background = background;
    return theme;
}

// It compares with a fresh Look and leaves out rounded, shadow_strength and backdrop_rgb, which a
// theme changes and the callers check themselves.
void expect_defaults_except_theme_fields(const Look& look) {
    Look defaults;
    EXPECT_EQ(look.radius_scale_large, defaults.radius_scale_large);
    EXPECT_EQ(look.radius_scale_small, defaults.radius_scale_small);
    EXPECT_EQ(look.radius_base, defaults.radius_base);
    EXPECT_EQ(look.card_border_width, defaults.card_border_width);
    EXPECT_EQ(look.shadow_offset_y, defaults.shadow_offset_y);
    EXPECT_EQ(look.shadow_blur, defaults.shadow_blur);
    EXPECT_EQ(look.top_lighten, defaults.top_lighten);
    EXPECT_EQ(look.bottom_darken, defaults.bottom_darken);
}

class LookTest : public testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The look and the environment are shared by the whole process. Resetting before a test
    // shields it from earlier ones, and resetting after it keeps its changes from later ones.
    static void reset() {
        current_look() = Look{};
        set_rounded(std::nullopt);
    }
};

TEST_F(LookTest, DefaultsAreSquareWithTheDarkBackdrop) {
    const Look& look = current_look();
    EXPECT_FALSE(look.rounded);
    EXPECT_EQ(look.radius_scale_large, 1.1);
    EXPECT_EQ(look.radius_scale_small, 0.5);
    EXPECT_EQ(look.radius_base, 16);
    EXPECT_EQ(look.card_border_width, 1);
    EXPECT_EQ(look.shadow_offset_y, 6);
    EXPECT_EQ(look.shadow_blur, 16);
    EXPECT_EQ(look.shadow_strength, 0.45);
    EXPECT_EQ(look.top_lighten, 0.07);
    EXPECT_EQ(look.bottom_darken, 0.05);
    EXPECT_EQ(look.backdrop_rgb, (Rgb{13, 17, 23}));
}

TEST_F(LookTest, NoThemeKeepsRoundingOffWhateverTheEnvironment) {
    // The value 1 is no veto, so rounding stays off here because there is no theme.
    set_rounded("1");
    apply_theme_look(nullptr);
    EXPECT_FALSE(current_look().rounded);
    EXPECT_FALSE(rounding_active());
    EXPECT_EQ(current_look().backdrop_rgb, (Rgb{13, 17, 23}));
}

TEST_F(LookTest, DarkAndLightThemesSetShadowAndBackdrop) {
    struct Case {
        bool dark;
        ThemeColor background;
        double shadow_strength;
    };
    // The dark strength of 0.45 is also the default; the light case with 0.18 is the one that
    // shows the value being set.
    for (const Case& c : {Case{true, {30, 200, 255}, 0.45}, Case{false, {250, 248, 1}, 0.18}}) {
        SCOPED_TRACE(c.dark ? "dark theme" : "light theme");
        // A fresh look for each case keeps the second from passing on values the first left
        // behind.
        current_look() = Look{};
        Theme theme = theme_with(c.dark, c.background);
        apply_theme_look(&theme);
        const Look& look = current_look();
        EXPECT_TRUE(look.rounded);
        EXPECT_TRUE(rounding_active());
        EXPECT_EQ(look.shadow_strength, c.shadow_strength);
        EXPECT_EQ(look.backdrop_rgb,
                  (Rgb{c.background.red, c.background.green, c.background.blue}));
        expect_defaults_except_theme_fields(look);
    }
}

TEST_F(LookTest, VetoAtStartUpCopiesNothingFromTheTheme) {
    for (const char* veto : {"0", "off"}) {
        SCOPED_TRACE(veto);
        current_look() = Look{};
        set_rounded(veto);
        // A light theme is used because it would change the shadow to 0.18. A strength still at
        // 0.45 proves that nothing was copied.
        Theme light = theme_with(false, {250, 250, 250});
        apply_theme_look(&light);
        EXPECT_FALSE(current_look().rounded);
        EXPECT_EQ(current_look().shadow_strength, 0.45);
        EXPECT_EQ(current_look().backdrop_rgb, (Rgb{13, 17, 23}));
        // Removing the veto afterwards does not bring rounding back, because the look itself was
        // left square when the theme was applied.
        set_rounded(std::nullopt);
        EXPECT_FALSE(rounding_active());
    }
}

TEST_F(LookTest, OnlyExactZeroOrOffVetoes) {
    struct Case {
        std::optional<std::string> value;
        bool vetoes;
    };
    // The comparison is of the whole value: neither case, spaces nor a prefix such as in "offf" is
    // forgiven, and an empty value counts as no veto.
    const Case cases[] = {
        {std::nullopt, false}, {"", false},   {"1", false},  {"OFF", false}, {"Off", false},
        {"false", false},      {"no", false}, {"0 ", false}, {" 0", false},  {"00", false},
        {"offf", false},       {"0", true},   {"off", true},
    };
    for (const Case& c : cases) {
        // The quotes make a trailing space, as in "0 ", visible in a failure message.
        SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : "unset");
        current_look() = Look{};
        set_rounded(c.value);
        Theme dark = theme_with(true, {1, 2, 3});
        apply_theme_look(&dark);
        EXPECT_EQ(current_look().rounded, !c.vetoes);
        EXPECT_EQ(rounding_active(), !c.vetoes);
    }
}

TEST_F(LookTest, RoundingActiveReadsTheVariableAtEveryCall) {
    Theme dark = theme_with(true, {1, 2, 3});
    // The theme is applied once, without a veto, so the look stays rounded throughout. The
    // changing answers below come from the variable alone.
    apply_theme_look(&dark);
    EXPECT_TRUE(rounding_active());
    set_rounded("off");
    EXPECT_FALSE(rounding_active());
    set_rounded("OFF");
    EXPECT_TRUE(rounding_active());
    set_rounded("0");
    EXPECT_FALSE(rounding_active());
    set_rounded(std::nullopt);
    EXPECT_TRUE(rounding_active());
}

TEST_F(LookTest, CornerRadius) {
    struct Case {
        int font_height, width, height, radius;
    };
    // The base is the font height but at least 16 and at most 40. It is multiplied by 1.1 for a
    // panel wider than 299 or higher than 89, otherwise by 0.5, and may not exceed half the
    // smaller side. A font of 60 on 400 x 400 gives 40 x 1.1 = 44, well below the limit of 200.
    // The look is square here, so corner_radius does not depend on rounded.
    const Case cases[] = {
        {0, 200, 84, 8},     // small panel: 16 x 0.5
        {0, 299, 89, 8},     // both thresholds are exclusive
        {0, 320, 84, 18},    // wider than 299: 17.6 rounds up
        {0, 200, 90, 18},    // higher than 89
        {0, 640, 300, 18},   //
        {13, 200, 84, 8},    // a 13-pixel font does not raise the base of 16
        {20, 100, 30, 10},   // base 20 x 0.5, below the limit of 15
        {17, 100, 30, 9},    // 8.5: halves round away from zero
        {0, 10, 6, 3},       // half the smaller side
        {0, 7, 7, 3},        // the halving truncates
        {60, 200, 84, 20},   // base capped at 40
        {60, 400, 400, 44},  // 40 x 1.1
        {0, 0, 0, 0},        //
        {0, -10, 6, 0},      // negative sizes give no corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner_radius(" << c.font_height << ", " << c.width
                                        << ", " << c.height << ")");
        EXPECT_EQ(corner_radius(c.font_height, c.width, c.height), c.radius);
    }
}

// At a scale, the radius base and its cap and the thresholds that make a
// panel large grow with it: a panel twice the size gets about twice the
// corner; the factors stay.
TEST_F(LookTest, CornerRadiusFollowsTheScale) {
    // The base becomes 32, the cap 80 and the thresholds 598 and 178.
    scale_look(2.0);
    struct Case {
        int font_height, width, height, radius;
    };
    // On 640 x 168 the width exceeds 598, and 32 x 1.1 = 35.2 rounds down to 35. On 400 x 180 the
    // height alone, above 178, makes the panel large.
    const Case cases[] = {
        {0, 400, 168, 16},    // small panel: 32 x 0.5
        {0, 598, 178, 16},    // the thresholds, doubled, are still exclusive
        {0, 640, 168, 35},    // 32 x 1.1
        {0, 400, 180, 35},    //
        {120, 800, 800, 88},  // the cap doubled: 80 x 1.1
        {0, 20, 12, 6},       // half the smaller side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner_radius(" << c.font_height << ", " << c.width
                                        << ", " << c.height << ")");
        EXPECT_EQ(corner_radius(c.font_height, c.width, c.height), c.radius);
    }
    EXPECT_EQ(look_length(current_look(), 16), 32);
    // A new scale replaces the old one instead of multiplying it: 6 becomes 9, where a combined
    // scale of 3 would give 18. The length 1 becomes 1.5 and rounds up to 2.
    scale_look(1.5);
    EXPECT_EQ(look_length(current_look(), 1), 2);
    EXPECT_EQ(look_length(current_look(), 6), 9);
}

}  // namespace
