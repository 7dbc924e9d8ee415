/*
 * Checks how a theme slot, picked by a pointer to member, becomes an Rgb, and when the fallback is
 * used instead. The tests steer this through the global current_theme, which ends as null.
 */
#include "kit/theme_colors.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ThemeRgbOr, WidensTheSelectedSlotOrKeepsTheFallback) {
    // Channels outside 0 to 255 show that the fallback comes back unclamped.
    const Rgb fallback{-5, 300, 7};
    current_theme = nullptr;
    EXPECT_EQ(theme_rgb_or(&Theme::panel, fallback), fallback);
    EXPECT_EQ(theme_rgb_or(nullptr, fallback), fallback);

    current_theme = find_theme("nord");
    EXPECT_EQ(theme_rgb_or(&Theme::panel, fallback), (Rgb{0x3b, 0x42, 0x52}));
    EXPECT_EQ(theme_rgb_or(&Theme::muted, fallback), (Rgb{0xd8, 0xde, 0xe9}));
    EXPECT_EQ(theme_rgb_or(nullptr, fallback), fallback);

    current_theme = find_theme("github-light");
    EXPECT_EQ(theme_rgb_or(&Theme::background, fallback), (Rgb{255, 255, 255}));
    current_theme = nullptr;

    EXPECT_EQ(to_rgb(ThemeColor{0xff, 0x80, 0x00}), (Rgb{255, 128, 0}));
}

}  // namespace
