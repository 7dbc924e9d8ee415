/*
 * Checks how the display scale is worked out from a setting, a dots-per-inch text, and the two
 * together. The setting is strict and refuses a number out of range, while the dots-per-inch value
 * is divided by 96 and clamped. display_scale tries them in that order and ends at 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "options/display_scale.hpp"
#include "tests/support/captured_stdout.hpp"

TEST(DisplayScale, SettingTakesPlainNumbersFromOneToFour) {
    struct Case {
        const char* value;
        std::optional<double> scale;
    };
    // Both bounds are allowed, and 4.01 is refused, not lowered to 4. Forms that strtod would
    // accept, such as ' 2', '2e0', '0x2' and 'inf', are refused too.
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
    // 120 / 96 is 1.25; 72 gives 0.75, raised to 1, and 480 gives 5, lowered to 4. Zero and
    // negative values give no scale instead of being raised to 1.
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

// A setting that is not a scale is named on the stream and ignored.
TEST(DisplayScale, TheSettingComesFirstThenTheResourceThenOne) {
    struct Case {
        const char* setting;
        const char* dpi;
        double scale;
        std::string message;
    };
    // The refused '9' falls through to 192 / 96 = 2. Only a bad setting is reported: the
    // unreadable 'lots' ends at 1 with no message.
    const Case cases[] = {
        {"1.5", "192", 1.5, ""},
        {"9", "192", 2.0,
         "cpu-dashboard: ignoring PANELKIT_SCALE '9' (want a number from 1 to 4)\n"},
        {nullptr, "192", 2.0, ""},
        {"", "192", 2.0, ""},
        {"off", nullptr, 1.0,
         "cpu-dashboard: ignoring PANELKIT_SCALE 'off' (want a number from 1 to 4)\n"},
        {nullptr, "lots", 1.0, ""},
        {nullptr, nullptr, 1.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "unset");
        // No case expects 0, so a scale that was never assigned would fail the check below.
        double scale = 0;
        EXPECT_EQ(written_by([&](std::FILE* err) { scale = display_scale(c.setting, c.dpi, err); }),
                  c.message);
        EXPECT_EQ(scale, c.scale);
    }
}
