/*
 * Checks how a display scale between 1 and 4 is chosen from two optional texts, a setting and a
 * dots-per-inch value. The two parsers are tested alone first, then display_scale, which tries the
 * setting, then the dpi value, and ends at 1.
 */
#include <gtest/gtest.h>

#include <optional>

#include "options/display_scale.hpp"

TEST(DisplayScale, SettingTakesPlainNumbersFromOneToFour) {
    struct Case {
        const char* value;
        std::optional<double> scale;
    };
    // Out-of-range settings are refused, not clamped: 4.01 gives nullopt rather than 4. Signs,
    // spaces, exponents, hex, inf and nan are refused too, though strtod would accept many of
    // them.
    const Case cases[] = {
        {"1", 1.0},
        {"2", 2.0},
        {"1.5", 1.5},
        {"4", 4.0},
        {"4.0", 4.0},
        {"2.", 2.0},
        {"1.25", 1.25},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"0.5", std::nullopt},
        {"4.01", std::nullopt},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"+2", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"2x", std::nullopt},
        {"2e0", std::nullopt},
        {"0x2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.5.1", std::nullopt},
        {".", std::nullopt},
        {"two", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        EXPECT_EQ(scale_from_setting(c.value), c.scale);
    }
}

TEST(DisplayScale, DotsPerInchOverNinetySixHeldWithinOneToFour) {
    struct Case {
        const char* value;
        std::optional<double> scale;
    };
    // Unlike the setting, a positive dpi is clamped: 72 / 96 = 0.75 becomes 1 and 480 / 96 = 5
    // becomes 4. Zero and negative values give nullopt.
    const Case cases[] = {
        {"96", 1.0},         {"192", 2.0},           {"144.0", 1.5},           {"120", 1.25},
        {"72", 1.0},         {"480", 4.0},           {nullptr, std::nullopt},  {"", std::nullopt},
        {"0", std::nullopt}, {"-192", std::nullopt}, {"192dpi", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        EXPECT_EQ(scale_from_dpi(c.value), c.scale);
    }
}

TEST(DisplayScale, TheSettingComesFirstThenTheResourceThenOne) {
    EXPECT_EQ(display_scale("1.5", "192"), 1.5);
    // The setting 9 is out of range and counts as absent, so 192 / 96 = 2 decides.
    EXPECT_EQ(display_scale("9", "192"), 2.0);
    EXPECT_EQ(display_scale(nullptr, "192"), 2.0);
    EXPECT_EQ(display_scale("off", nullptr), 1.0);
    EXPECT_EQ(display_scale(nullptr, "lots"), 1.0);
    EXPECT_EQ(display_scale(nullptr, nullptr), 1.0);
}
